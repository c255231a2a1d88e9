// A standalone document of one element `n` of type xs:double, its schema
// its own: the tests of doubles and their fuzz harness parse texts into it.
#pragma once
#include <string>

#include "fields/tests/schema_doc_base.h"

class DoubleDoc : public SchemaDocBase {
 public:
  DoubleDoc(VobRc& rc, const std::string& xml)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), nullptr,
                      0, nullptr) {
    if (rc.isError()) return;
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kXsd);
    schema->adoptGlobals();
    adoptSchema(schema, u"n");
  }

 private:
  static constexpr const char* kXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='n' type='xs:double'/>
</xs:schema>)";
};
