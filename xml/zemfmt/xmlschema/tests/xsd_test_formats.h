// The stored definitions the schema-model tests share: XML documents
// described by an XML Schema (with includes and imports), by a DTD, and by
// neither.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "factory/tests/ldif_formats.h"
#include "vobmf/def_domains.h"
#include "zemfmt/fmt_cache.h"

namespace zem_test {

// Supplies XML Schemas and document definitions as text, and a fixture that stores them once per
// test suite in a format directory named xs. A definition refers to its schema by the quoted id
// the schema is stored under, such as 'urn:po.xsd', and a test reads a definition back by its
// plain name. The directory has to exist before the first read, which the suite setup ensures. The
// fixture keeps a reference to each definition it hands out.
inline const char16_t* kPoSchema =
    u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:p=\"urn:po\" "
    u"targetNamespace=\"urn:po\" elementFormDefault=\"qualified\">"
    u"<xs:include schemaLocation=\"urn:po-types.xsd\"/>"
    u"<xs:element name=\"order\"><xs:complexType><xs:sequence>"
    u"<xs:element name=\"b\" type=\"xs:string\"/><xs:element name=\"d\" type=\"p:SkuT\"/>"
    u"<xs:element name=\"a\" type=\"xs:int\" minOccurs=\"0\"/>"
    u"<xs:element name=\"c\" type=\"xs:string\" minOccurs=\"0\"/>"
    u"</xs:sequence><xs:attribute ref=\"p:flag\"/></xs:complexType></xs:element>"
    u"<xs:element name=\"extra\" type=\"xs:string\"/>"
    u"<xs:element name=\"alpha\" type=\"p:ItemT\"/>"
    u"<xs:attribute name=\"flag\" type=\"xs:boolean\"/>"
    u"</xs:schema>";

// Has the same target namespace as the schema that includes it, as xs:include requires. It
// declares types and no global element, so the global elements of the model come from the
// including schema alone.
inline const char16_t* kPoTypesSchema =
    u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:p=\"urn:po\" "
    u"targetNamespace=\"urn:po\" elementFormDefault=\"qualified\">"
    u"<xs:simpleType name=\"SkuT\"><xs:restriction base=\"xs:string\">"
    u"<xs:maxLength value=\"8\"/></xs:restriction></xs:simpleType>"
    u"<xs:complexType name=\"ItemT\"><xs:sequence><xs:element name=\"n\" type=\"xs:int\"/>"
    u"</xs:sequence></xs:complexType></xs:schema>";

// A value of EitherT takes the first member type that accepts it: 12 is an IntT, while 2024-01-31
// is no integer and becomes a DateT. The schema sets no elementFormDefault, so val is in urn:un
// but the local element v is in no namespace.
inline const char16_t* kUnionSchema =
    u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:u=\"urn:un\" "
    u"targetNamespace=\"urn:un\">"
    u"<xs:simpleType name=\"IntT\"><xs:restriction base=\"xs:int\"/></xs:simpleType>"
    u"<xs:simpleType name=\"DateT\"><xs:restriction base=\"xs:date\"/></xs:simpleType>"
    u"<xs:simpleType name=\"EitherT\"><xs:union memberTypes=\"u:IntT u:DateT\"/></xs:simpleType>"
    u"<xs:element name=\"val\"><xs:complexType><xs:sequence>"
    u"<xs:element name=\"v\" type=\"u:EitherT\"/></xs:sequence>"
    u"<xs:attribute name=\"w\" type=\"u:EitherT\"/></xs:complexType></xs:element></xs:schema>";

// Pairs each format name with its definition text. The format name and docName are independent:
// order, orderreuse and orderloc all describe a document named order. Two entries name a root that
// their grammar doesn't declare, missing for the XML Schema and nodecl for the DTD. DTD markup is
// escaped because it stands as element text inside the definition.
inline StoredFormats xsdFormats() {
  // Shared by the definitions on the urn:po schema, so they differ only in name and in the
  // attributes added after it.
  const std::u16string po =
      u"xmlSchema=\"'urn:po.xsd'\" handleNamespaces=\"yes\" "
      u"useXmlSchemaTypes=\"yes\" ";
  return {{u"order", u"<XmlDocument docName=\"order\" " + po + u"validate=\"input\"/>"},
          {u"orderreuse", u"<XmlDocument docName=\"order\" " + po + u"/>"},
          {u"orderloc", u"<XmlDocument docName=\"order\" " + po + u"writeSchemaLocation=\"yes\"/>"},
          {u"ORDREC",
           u"<Group type=\"implied\"><items><item name=\"a\" definition=\":xs:F4\"/>"
           u"<item name=\"b\" definition=\":xs:F4\"/><item name=\"c\" definition=\":xs:F4\"/>"
           u"<item name=\"d\" definition=\":xs:F4\"/></items></Group>"},
          {u"F4", u"<String width=\"4\"/>"},
          {u"broken",
           u"<XmlDocument docName=\"b\" xmlSchema=\"'urn:broken.xsd'\" handleNamespaces=\"yes\" "
           u"useXmlSchemaTypes=\"yes\"/>"},
          {u"unionval",
           u"<XmlDocument docName=\"val\" xmlSchema=\"'urn:un.xsd'\" handleNamespaces=\"yes\" "
           u"useXmlSchemaTypes=\"yes\"/>"},
          {u"missing", u"<XmlDocument docName=\"missing\" " + po + u"/>"},
          {u"plain", u"<XmlDocument docName=\"plain\"/>"},
          {u"memo",
           u"<XmlDocument docName=\"memo\" dtdType=\"dtd\">"
           u"<internalDtd>&lt;!ELEMENT memo (to,body)&gt;&lt;!ELEMENT to (#PCDATA)&gt;"
           u"&lt;!ELEMENT body (#PCDATA)&gt;&lt;!ATTLIST memo lang CDATA \"en\"&gt;</internalDtd>"
           u"</XmlDocument>"},
          {u"body",
           u"<XmlDocument docName=\"body\" dtdType=\"dtd\">"
           u"<internalDtd>&lt;!ELEMENT memo (to,body)&gt;&lt;!ELEMENT to (#PCDATA)&gt;"
           u"&lt;!ELEMENT body (#PCDATA)&gt;</internalDtd></XmlDocument>"},
          {u"nodecl",
           u"<XmlDocument docName=\"nodecl\" dtdType=\"dtd\">"
           u"<internalDtd>&lt;!ELEMENT memo (#PCDATA)&gt;</internalDtd></XmlDocument>"}};
}

// The ids include the single quotes, just as the xmlSchema attributes of the definitions write
// them. The last schema is well-formed XML, but the type its element b refers to is declared
// nowhere, so the reference cannot be resolved.
inline StoredSchemas xsdSchemas() {
  // Stored in this order, they get the prefixes p0, p1, p2 and p3.
  return {{u"'urn:po.xsd'", kPoSchema},
          {u"'urn:po-types.xsd'", kPoTypesSchema},
          {u"'urn:un.xsd'", kUnionSchema},
          {u"'urn:broken.xsd'",
           u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:b\">"
           u"<xs:element name=\"b\" type=\"NoSuchType\"/></xs:schema>"}};
}

// The definition as stored, read past the format cache.
inline VobCountRef<VobObject> storedXmlDoc(const char16_t* name) {
  // The id is built from the directory name and the format name, so order is read as :xs:order.
  return zemGetFmtCache().getRep().get(
      VobDataDefDomain::getInstance().parseId(std::u16string(u":xs:") + name));
}

// The directory is built once for the suite and shared by its tests, which therefore must not
// change the stored definitions.
class XsdFormatsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Turns an error during setup into a test failure that carries the error's own text.
    try {
      makeFormatDirectory(u"xs", xsdFormats(), xsdSchemas());
    } catch (const VobError& error) {
      FAIL() << "directory: " << error.getErrorMessage();
    }
  }
  // Returns a reference that stays valid for the rest of the run, because the static vector holds
  // on to each object. When the vector grows it moves the counted references, not the objects they
  // refer to. Each call adds an entry, also for a name read before.
  static const VobXmlDocDef& def(const char16_t* name) {
    static std::vector<VobCountRef<VobObject>> held;
    held.push_back(storedXmlDoc(name));
    return vobRefCast<VobXmlDocDef>(*held.back());
  }
};

}  // namespace zem_test
