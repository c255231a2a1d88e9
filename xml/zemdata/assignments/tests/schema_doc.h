// Documents whose root element is declared by the test schema, so that
// their fields are typed as the schema says.
#pragma once
#include <string>

#include "assignments/tests/assign_schema.h"
#include "elements/tests/xml_test_docs.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/schema_decl.h"

class SchemaDoc : public ZemDcXmlDocStandalone {
 public:
  // The text parsed; its root element is declared by the global element of
  // its name.
  SchemaDoc(VobRc& rc, const std::string& xml, uint32_t options)
      : ZemDcXmlDocStandalone(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()),
                              "UTF-8", options, nullptr) {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, AssignSchema::read("assign.xsd"));
    zemauto_ptr<ZemXmlSchema> owned(schema);
    const ZemDcXmlName name = getRoot()->getId().getName();
    const xercesc::XMLElementDecl* parsed =
        schema->parserElement(name.getLocalPart().toUString().c_str());
    if (!parsed) throw std::runtime_error("root not declared by the test schema");
    ZemSchElementDecl* decl = ZemSchElementDecl::create(schema, *parsed);
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(getHeap(), name)));
    auto* root = new (getHeap()) ZemDcXmlElemScalar(id.get(), this, this, nullptr, decl, getHeap());
    root->setFastHeap(getHeap());
    zemauto_ptr<ZemDcXmlElem> rootField(root);
    setRoot(id, rootField);
    setSchema(owned);
  }
};

inline ZemDcRef<SchemaDoc> schemaDoc(const std::string& xml, uint32_t options = 0x200) {
  VobRc rc;
  ZemDcRef<SchemaDoc> doc(new SchemaDoc(rc, xml, options));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return doc;
}
