// The stored formats that the XML-side tests of one program share: XML
// document definitions with and without namespaces and DTDs, and the
// record formats they are assigned to.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "factory/tests/ldif_formats.h"

namespace zem_test {

// The group items refer to their definitions as :xs:F4 and the like, so these names work only in
// the directory xs that makeXmlFormats creates; renaming a format means changing each reference to
// it. The definitions are themselves XML, which is why the internal DTDs are written with escaped
// angle brackets.
inline StoredFormats xmlFormats() {
  // The records differ in their repetition: REC has an optional item b, RECA repeats r up to 3
  // times, and OUTER holds up to 2 NREC groups with up to 2 numbers q each, so at most 4 in all.
  // The item 1st in RECA starts with a digit, which an XML element name may not do. memo is
  // validated on input and note on output, and twice lists one schema both as its main and as an
  // additional one.
  return {
      {u"order", u"<XmlDocument docName=\"order\"/>"},
      {u"porder",
       u"<XmlDocument docName=\"po\" handleNamespaces=\"yes\" namespaceUri=\"urn:po\" "
       u"namespacePrefix=\"p\"/>"},
      {u"ROOTREC", u"<String width=\"4\"/>"},
      {u"memo",
       u"<XmlDocument docName=\"memo\" dtdType=\"dtd\" validate=\"input\">"
       u"<internalDtd>&lt;!ELEMENT memo (to,body)&gt;&lt;!ELEMENT to (#PCDATA)&gt;"
       u"&lt;!ELEMENT body (#PCDATA)&gt;&lt;!ATTLIST memo lang CDATA \"en\"&gt;</internalDtd>"
       u"</XmlDocument>"},
      {u"note",
       u"<XmlDocument docName=\"note\" dtdType=\"dtd\" validate=\"output\">"
       u"<internalDtd>&lt;!ELEMENT note (#PCDATA)&gt;</internalDtd></XmlDocument>"},
      {u"REC",
       u"<Group type=\"implied\"><items><item name=\"a\" definition=\":xs:F4\"/>"
       u"<item name=\"b\" definition=\":xs:F4\"><occurs min=\"0\" max=\"1\"/></item>"
       u"<item name=\"c\" definition=\":xs:F4\"/></items></Group>"},
      {u"F4", u"<String width=\"4\"/>"},
      {u"recxml", u"<XmlDocument docName=\"REC\"/>"},
      {u"RECA",
       u"<Group type=\"implied\"><items><item name=\"r\" definition=\":xs:F4\">"
       u"<occurs min=\"0\" max=\"3\"/></item><item name=\"1st\" definition=\":xs:F4\"/>"
       u"</items></Group>"},
      {u"recaxml", u"<XmlDocument docName=\"RECA\"/>"},
      {u"NREC",
       u"<Group type=\"implied\"><items><item name=\"a\" definition=\":xs:F4\"/>"
       u"<item name=\"q\" definition=\":xs:Z5\"><occurs min=\"0\" max=\"2\"/></item>"
       u"</items></Group>"},
      {u"Z5", u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"5\"/>"},
      {u"nrecxml", u"<XmlDocument docName=\"NREC\"/>"},
      {u"OUTER",
       u"<Group type=\"implied\"><items><item name=\"h\" definition=\":xs:F4\"/>"
       u"<item name=\"n\" definition=\":xs:NREC\"><occurs min=\"0\" max=\"2\"/></item>"
       u"</items></Group>"},
      {u"outerxml", u"<XmlDocument docName=\"OUTER\"/>"},
      {u"ADBC",
       u"<Group type=\"implied\"><items><item name=\"a\" definition=\":xs:F4\"/>"
       u"<item name=\"b\" definition=\":xs:F4\"/><item name=\"c\" definition=\":xs:F4\"/>"
       u"<item name=\"d\" definition=\":xs:F4\"/><item name=\"z\" definition=\":xs:F4\"/>"
       u"</items></Group>"},
      {u"inv", u"<XmlDocument docName=\"inv\" xmlSchema=\"'urn:inv.xsd'\" validate=\"input\"/>"},
      // The DTD only in the entity the definition names, as the DTD
      // importer stores one.
      {u"memoext", u"<XmlDocument docName=\"memo\" dtdType=\"dtd\" externalDtd=\"'memo.dtd'\"/>"},
      {u"memoextv",
       u"<XmlDocument docName=\"memo\" dtdType=\"dtd\" validate=\"input\" "
       u"externalDtd=\"'memo.dtd'\"/>"},
      {u"twice",
       u"<XmlDocument docName=\"inv\" xmlSchema=\"'urn:inv.xsd'\">"
       u"<additionalXmlSchema>'urn:inv.xsd'</additionalXmlSchema></XmlDocument>"}};
}

// The key includes the single quotes, just as the xmlSchema attribute of inv and twice spells it.
// Since elementFormDefault is qualified, the child n belongs to the namespace urn:inv like its
// parent, and its content must be an integer.
inline StoredSchemas xmlSchemas() {
  return {{u"'urn:inv.xsd'",
           u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:inv\" "
           u"elementFormDefault=\"qualified\"><xs:element name=\"inv\"><xs:complexType>"
           u"<xs:sequence><xs:element name=\"n\" type=\"xs:int\"/></xs:sequence>"
           u"</xs:complexType></xs:element></xs:schema>"}};
}

// This key has no quotes, although the definitions write the name with them. The parameter entity
// who expands to the element name to, so the content of memo becomes to followed by body, the same
// model as in the internal DTD of memo. XML allows such a reference inside a declaration only in
// an external DTD, so this text cannot simply be moved into an internalDtd.
inline StoredEntities xmlEntities() {
  return {{u"memo.dtd",
           u"<!ENTITY % who \"to\"><!ELEMENT memo (%who;,body)><!ELEMENT %who; (#PCDATA)>"
           u"<!ELEMENT body (#PCDATA)><!ATTLIST memo lang CDATA \"en\">"}};
}

inline void makeXmlFormats() {
  makeFormatDirectory(u"xs", xmlFormats(), xmlSchemas(), xmlEntities());
}

// The tests of one program share the process's repository of these formats.
class XmlFormatsTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once for each suite built on the fixture, before its first test. A
  // VobError is turned into a test failure that shows its message; an exception of another type is
  // not caught here.
  static void SetUpTestSuite() {
    try {
      makeXmlFormats();
    } catch (const VobError& error) {
      FAIL() << "directory: " << error.getErrorMessage();
    }
  }
};

// A document type declaration whose entities nest ten deep, ten references
// each (ten thousand million expansions), and the element that uses them.
inline std::string nestedEntities(const std::string& root, const std::string& useInRoot) {
  // The text grows by one short declaration per level while its expansion grows tenfold: l1 stands
  // for 10 copies of ha, l2 for 100, and l10 for 10 to the power of 10. The whole declaration
  // stays below a kilobyte for a short root name.
  std::string text = "<!DOCTYPE " + root + " [<!ENTITY l0 \"ha\">";
  for (int i = 1; i <= 10; ++i) {
    text += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&l" + std::to_string(i - 1) + ";";
    text += "\">";
  }
  // The caller's element must have the name given as root for the document to match its
  // declaration, and must itself refer to one of the entities, l10 for the full expansion. Without
  // a reference in it nothing is expanded.
  return text + "]>" + useInRoot;
}

}  // namespace zem_test
