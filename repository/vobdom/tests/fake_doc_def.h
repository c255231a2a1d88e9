// The tests' stand-in for the message-format library's XML document
// definition; the schema factory only passes it on.
#pragma once

class VobXmlDocDef {
 public:
  int id = 1;
};
