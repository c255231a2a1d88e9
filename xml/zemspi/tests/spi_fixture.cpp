#include "spi_fixture.h"

#include <memory>

#include "factory/tests/ldif_formats.h"
#include "zemspi/zemspi.h"

namespace spi_test {
namespace {

constexpr const char16_t* kSchema =
    u"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:p=\"urn:spi\" "
    u"targetNamespace=\"urn:spi\" elementFormDefault=\"qualified\">"
    u"<xs:element name=\"order\"><xs:complexType><xs:sequence>"
    u"<xs:element name=\"id\" type=\"xs:string\"/>"
    u"<xs:element name=\"ship.to\" type=\"xs:string\" minOccurs=\"0\"/>"
    u"<xs:element name=\"line\" maxOccurs=\"unbounded\"><xs:complexType><xs:sequence>"
    u"<xs:element name=\"sku\" type=\"xs:string\"/></xs:sequence>"
    u"<xs:attribute name=\"n\" type=\"xs:int\" use=\"required\"/></xs:complexType></xs:element>"
    u"<xs:element name=\"note\"><xs:complexType>"
    u"<xs:attribute name=\"lang\" type=\"xs:string\"/></xs:complexType></xs:element>"
    u"<xs:element ref=\"p:part\"/>"
    u"</xs:sequence>"
    u"<xs:attribute name=\"flag\" type=\"xs:boolean\" use=\"required\"/>"
    u"<xs:attribute name=\"kind\" type=\"xs:string\" fixed=\"A\"/>"
    u"<xs:attribute name=\"opt\" type=\"xs:string\"/>"
    u"</xs:complexType></xs:element>"
    u"<xs:element name=\"part\"><xs:complexType><xs:sequence>"
    u"<xs:element name=\"label\" type=\"xs:string\"/>"
    u"<xs:element ref=\"p:part\" minOccurs=\"0\"/></xs:sequence></xs:complexType></xs:element>"
    u"<xs:element name=\"memo\" type=\"xs:string\"/>"
    u"</xs:schema>";

zem_test::StoredFormats formats() {
  const std::u16string xsd =
      u"xmlSchema=\"'urn:spi.xsd'\" handleNamespaces=\"yes\" useXmlSchemaTypes=\"yes\"";
  return {
      {u"F4", u"<String width=\"4\"/>"},
      {u"N3", u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"3\"/>"},
      {u"D10", u"<DateTime format=\"text\" presentation=\"YYYY-MM-DD\" width=\"10\"/>"},
      {u"B4", u"<Binary format=\"text\" presentation=\"hex\" width=\"8\"/>"},
      {u"LINE",
       u"<Group type=\"fixedWidth\"><items><item name=\"sku\" definition=\":spi:F4\"/>"
       u"<item name=\"n\" definition=\":spi:N3\"/></items></Group>"},
      {u"CG", u"<Group type=\"fixedWidth\"><items><item name=\"C\" definition=\":spi:F4\"/>"
              u"</items></Group>"},
      {u"BG", u"<Group type=\"fixedWidth\"><items><item name=\"B\" definition=\":spi:CG\"/>"
              u"</items></Group>"},
      {u"ORDER",
       u"<Group type=\"implied\"><items><item name=\"id\" definition=\":spi:F4\"/>"
       u"<item name=\"qty\" definition=\":spi:N3\"><occurs min=\"1\" max=\"5\"/></item>"
       u"<item name=\"day\" definition=\":spi:D10\"/>"
       u"<item name=\"blob\" definition=\":spi:B4\"/>"
       u"<item name=\"lines\" definition=\":spi:LINE\"><occurs min=\"0\"/></item>"
       u"<item name=\"A\" definition=\":spi:BG\"/></items></Group>"},
      {u"REC",
       u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":spi:F4\"/>"
       u"<item name=\"n\" definition=\":spi:N3\"/><item name=\"day\" definition=\":spi:D10\"/>"
       u"<item name=\"lines\" definition=\":spi:LINE\"><occurs min=\"2\" max=\"2\"/></item>"
       u"</items></Group>"},
      {u"orderxml", u"<XmlDocument docName=\"order\" " + xsd + u"/>"},
      {u"memoxml", u"<XmlDocument docName=\"memo\" " + xsd + u"/>"},
  };
}

constexpr const char* kContext = "/cn=ctx,dc=Context,dc=Vela,dc=test";

// The top element's name, as the importers store it for the searches.
std::u16string mdrTypeOf(const std::u16string& text) {
  return text.substr(1, text.find_first_of(u" />") - 1);
}

void store(VobStanzaDirImpl& dir, const std::u16string& id, const std::u16string& text) {
  const VobId format = VobDataDefDomain::getInstance().parseId(id);
  std::unique_ptr<VobStanza> stanza = format.domain().createStanza(format, "320");
  auto& definition = static_cast<VobDefinitionStanza&>(*stanza);
  definition.setDefinition(text);
  definition.setMdrType(mdrTypeOf(text));
  zem_test::completeXmlDoc(*stanza, text);
  dir.add(*stanza);
}

}  // namespace

const std::string& directory() {
  static const std::string ldif = [] {
    const std::string& path =
        zem_test::makeFormatDirectory(u"spi", {}, {{u"'urn:spi.xsd'", kSchema}});
    VobStanzaDirImpl dir(nullptr, "", "file://" + path + kContext);
    for (const auto& [name, text] : formats()) store(dir, u":spi:" + name, text);
    const VobId inner = VobNamespaceDomain::getInstance().parseId(u":spi.inner");
    dir.add(*inner.domain().createStanza(inner, "320"));
    const std::u16string group =
        u"<Group type=\"fixedWidth\"><items><item name=\"x\" definition=\":spi:F4\"/></items>"
        u"</Group>";
    store(dir, u":spi.inner:INNER", group);
    store(dir, u":ROOTFMT", group);
    return path;
  }();
  return ldif;
}

std::string takeError(char* errmsg) {
  std::string text = errmsg ? errmsg : "";
  zemSPIFreeError(errmsg);
  return text;
}

}  // namespace spi_test
