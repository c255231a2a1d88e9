// Documents described by an XML Schema for the element tests: the
// standalone document with a schema of its own and a root element field
// that has the schema's declaration.
#pragma once
#include <string>

#include "elements/tests/xml_test_docs.h"
#include "fields/tests/schema_doc_base.h"

namespace {

// A schema with a target namespace urn:t: a short string type, an item with
// a defaulted attribute, the elements that use them, an element with a
// default value and one with a sequence of two children.
constexpr const char* kTypesXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'
    xmlns:t='urn:t' targetNamespace='urn:t' elementFormDefault='qualified'>
  <xs:simpleType name='short'>
    <xs:restriction base='xs:string'><xs:maxLength value='3'/></xs:restriction>
  </xs:simpleType>
  <xs:complexType name='item'>
    <xs:simpleContent><xs:extension base='xs:string'>
      <xs:attribute name='unit' type='xs:string' default='kg'/>
    </xs:extension></xs:simpleContent>
  </xs:complexType>
  <xs:element name='r' type='t:item'/>
  <xs:element name='s' type='t:short'/>
  <xs:element name='d' type='xs:string' default='dflt'/>
  <xs:element name='q'><xs:complexType><xs:sequence>
    <xs:element name='a' type='xs:string'/>
    <xs:element name='b' type='xs:string'/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

class SchemaDoc : public SchemaDocBase {
 public:
  // Parsed, or empty when the text is empty; the root element field gets
  // the declaration of the schema's global element `root`.
  SchemaDoc(VobRc& rc, const std::string& xml, const char16_t* root, uint32_t options)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), nullptr,
                      options, nullptr) {
    adoptSchema(typesSchema(), root);
  }
  SchemaDoc(VobRc& rc, const ZemDcXmlName& name, uint32_t options)
      : SchemaDocBase(rc, VobFastHeapRef(), name, options) {
    adoptSchema(typesSchema(), name.getLocalPart().c_str());
  }

 private:
  static GrammarSchema* typesSchema() {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kTypesXsd);
    schema->adoptGlobals();
    return schema;
  }
};

inline ZemDcRef<SchemaDoc> schemaDoc(const std::string& xml, const char16_t* root = u"r",
                                     uint32_t options = 0) {
  VobRc rc;
  ZemDcRef<SchemaDoc> doc(new SchemaDoc(rc, xml, root, options));
  EXPECT_EQ(rc.getRc(), 0) << xml;
  return doc;
}

}  // namespace
