// Documents whose root element is declared by the test schema, so that
// their fields are typed as the schema says.
#pragma once
#include <string>

#include "assignments/tests/assign_schema.h"
#include "elements/tests/xml_test_docs.h"
#include "fields/tests/schema_doc_base.h"

class SchemaDoc : public SchemaDocBase {
 public:
  // The text parsed; its root element is declared by the global element of
  // its name.
  SchemaDoc(VobRc& rc, const std::string& xml, uint32_t options)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), "UTF-8",
                      options, nullptr) {
    adoptSchema(new GrammarSchema(GrammarSchema::Kind::Xsd, AssignSchema::read("assign.xsd")),
                getRoot()->getId().getName().getLocalPart().toUString().c_str());
  }
};

inline ZemDcRef<SchemaDoc> schemaDoc(const std::string& xml, uint32_t options = 0x200) {
  VobRc rc;
  ZemDcRef<SchemaDoc> doc(new SchemaDoc(rc, xml, options));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return doc;
}
