// The message-editor INI file the tests import: a record of strings and
// numbers with an included header structure, a variant with its
// discriminator, and a built-in structure that is dropped.
#pragma once

namespace vobedim_test {

constexpr const char* kOrderIni =
    "[Layouts]\nVersion=3\n* the order record\n"
    "FORMAT Order (Express)\n"
    "CHAR 4 INCLUDE Kind EQ (EXPR)\n"
    "STRUCT 0 INCLUDE Hdr\n"
    "INT 4 INCLUDE Amount\n"
    "CHAR 10 EXCLUDE Note\n"
    "BREAKOUT 0 EXCLUDE Rest\n"
    "DEFSTRUCT Hdr\n"
    "INT 2 INCLUDE Len\n"
    "CHAR 8 EXCLUDE Pad\n"
    "FORMAT MQMD\n"
    "CHAR 4 INCLUDE Ignored\n";

}  // namespace vobedim_test
