// The stored formats that the XML-side tests of one program share: XML
// document definitions with and without namespaces and DTDs, and the
// record formats they are assigned to.
#pragma once
#include "factory/tests/ldif_formats.h"

namespace zem_test {

inline StoredFormats xmlFormats() {
  return {{u"order", u"<XmlDocument docName=\"order\"/>"},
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
       {u"ADBC",
        u"<Group type=\"implied\"><items><item name=\"a\" definition=\":xs:F4\"/>"
        u"<item name=\"b\" definition=\":xs:F4\"/><item name=\"c\" definition=\":xs:F4\"/>"
        u"<item name=\"d\" definition=\":xs:F4\"/><item name=\"z\" definition=\":xs:F4\"/>"
        u"</items></Group>"}};
}

inline void makeXmlFormats() { makeFormatDirectory(u"xs", xmlFormats()); }

}  // namespace zem_test
