#include "spi_fixture.h"

#include <fstream>
#include <memory>

#include "bf_domains.h"
#include "factory/tests/ldif_formats.h"
#include "vela_test/ldif_directory.h"
#include "vobcore/stanza/free_form.h"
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
      {u"CG",
       u"<Group type=\"fixedWidth\"><items><item name=\"C\" definition=\":spi:F4\"/>"
       u"</items></Group>"},
      {u"BG",
       u"<Group type=\"fixedWidth\"><items><item name=\"B\" definition=\":spi:CG\"/>"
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

// The business configuration of the link checks: components by name with
// their attributes, and elements with their inline services.
struct StoredEntry {
  std::string name;
  std::vector<std::pair<const char*, std::vector<std::string>>> attributes;
};

const std::vector<StoredEntry> kComponents = {
    {"SENDOK", {{"outmsglist", {"REC"}}, {"element", {"E_MISSING"}}, {"namespace", {"spi"}}}},
    {"SENDCONV",
     {{"outmsglist", {"REC", "LINE"}}, {"element", {"E_ILS", "E_PLAIN"}}, {"namespace", {"spi"}}}},
    {"SENDBLANK", {{"outmsglist", {"LINE"}}, {"element", {"E_BLANK"}}, {"namespace", {"spi"}}}},
    {"SENDCAPS", {{"outmsglist", {"LINE"}}, {"element", {"E_CAPS"}}, {"namespace", {"spi"}}}},
    {"SENDNOBE", {{"outmsglist", {"LINE"}}, {"namespace", {"spi"}}}},
    {"SENDPLAIN", {{"outmsglist", {"LINE"}}, {"element", {"E_PLAIN"}}, {"namespace", {"spi"}}}},
    {"SENDTWO", {{"outmsglist", {"BG"}}, {"element", {"E_ILS"}}, {"namespace", {"spi"}}}},
    {"SENDNOMAP", {{"outmsglist", {"ORDER"}}, {"element", {"E_ILS"}}, {"namespace", {"spi"}}}},
    {"SENDUNKNOWN", {{"outmsglist", {"NOPE"}}, {"element", {"E_ILS"}}, {"namespace", {"spi"}}}},
    {"SENDROOT", {{"outmsglist", {"LINE"}}, {"element", {"E_ILS"}}}},
    {"QUIET", {{"element", {"E_PLAIN"}}}},
    {"RECV", {{"messagelist", {"REC", "CG"}}, {"element", {"E_PLAIN"}}}},
    {"RECVILS", {{"messagelist", {"REC", "CG"}}, {"element", {"E_ILS"}}}},
    {"RECVNOBE", {{"messagelist", {"REC", "CG"}}}},
    {"RECVNONE", {{"element", {"E_PLAIN"}}}},
};

const std::vector<StoredEntry> kElements = {
    {"E_ILS", {{"inlineservice", {"other,zemilsc"}}}},
    {"E_BLANK", {{"inlineservice", {"other zemilsc", "x"}}}},
    {"E_CAPS", {{"inlineservice", {"ZEMILSC"}}}},
    {"E_PLAIN", {{"inlineservice", {"other", "zemilsc"}}}},
};

// Services: "S_<component>" for each component, and the routes below.
const std::vector<StoredEntry> kServices = {
    {"S_ORDER", {{"routeentry", {"1;RECVILS", "+3;SENDCONV"}}}},
    {"S_SAMESEND", {{"routeentry", {"2;SENDOK", " 2;SENDNOBE"}}}},
    {"S_SAMERECV", {{"routeentry", {"2;RECV", "2;RECVNONE", "7;SENDOK"}}}},
    {"S_ZERO", {{"routeentry", {";RECVILS", "1;RECVNONE"}}}},
    {"S_LETTER", {{"routeentry", {"1;SENDOK", "2a;SENDOK"}}}},
    {"S_NOSEMI", {{"routeentry", {"1;SENDOK", "3 SENDOK"}}}},
    {"S_EMPTY", {}},
};

void storeEntry(VobStanzaDirImpl& dir, const VobGenDomain& domain, const StoredEntry& entry) {
  std::unique_ptr<VobStanza> stanza = domain.createStanza(domain.parseId(entry.name), "300");
  for (const auto& [name, values] : entry.attributes)
    stanza->getFreeForm()->setAttrValues(name, values);
  dir.add(*stanza);
}

void storeMap(VobStanzaDirImpl& dir, const char16_t* name, const char16_t* source,
              const char16_t* target) {
  const VobId id = VobMapDefDomain::getInstance().parseId(std::u16string(u":spi:") + name);
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
      std::u16string(u"<Map source=\":spi:") + source + u"\" target=\":spi:" + target + u"\"/>");
  const VobId sourceId = VobDataDefDomain::getInstance().parseId(std::u16string(u":spi:") + source);
  const VobId targetId = VobDataDefDomain::getInstance().parseId(std::u16string(u":spi:") + target);
  VobMapDefDomain::completeStanza(*stanza, sourceId, targetId, false);
  dir.add(*stanza);
}

void storeBusinessFlows(VobStanzaDirImpl& dir) {
  const zemspi::BfDomains& domains = zemspi::bfDomains();
  for (const StoredEntry& component : kComponents) {
    storeEntry(dir, domains.component, component);
    storeEntry(dir, domains.service,
               {"S_" + component.name, {{"routeentry", {"1;" + component.name}}}});
  }
  for (const StoredEntry& element : kElements) storeEntry(dir, domains.element, element);
  for (const StoredEntry& service : kServices) storeEntry(dir, domains.service, service);
  storeMap(dir, u"mLine", u"LINE", u"CG");
  storeMap(dir, u"mBg1", u"BG", u"CG");
  storeMap(dir, u"mBg2", u"BG", u"CG");
}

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

// The namespace's formats and the rest, in a directory whose namespace
// and schemas exist.
void storeRest(const std::string& url) {
  VobStanzaDirImpl dir(nullptr, "", url);
  for (const auto& [name, text] : formats()) store(dir, u":spi:" + name, text);
  const VobId inner = VobNamespaceDomain::getInstance().parseId(u":spi.inner");
  dir.add(*inner.domain().createStanza(inner, "320"));
  const std::u16string group =
      u"<Group type=\"fixedWidth\"><items><item name=\"x\" definition=\":spi:F4\"/></items>"
      u"</Group>";
  store(dir, u":spi.inner:INNER", group);
  store(dir, u":ROOTFMT", group);
  store(dir, u":spi:\u00e9t\u00e9", group);  // a name outside ASCII
  storeBusinessFlows(dir);
}

const zem_test::StoredSchemas& schemas() {
  static const zem_test::StoredSchemas stored = {{u"'urn:spi.xsd'", kSchema}};
  return stored;
}

}  // namespace

void storeDefinitions(const std::string& url) {
  zem_test::storeFormats(url, u"spi", {}, schemas());
  storeRest(url);
}

std::string writeDirectory(const std::string& folder) {
  const std::string url = vela_test::writeDirectoryFile(folder + "/formats.ldif", "spi");
  storeDefinitions(url);
  return url;
}

const std::string& directory() {
  static const std::string url = [] {
    const std::string path = "file://" + zem_test::makeFormatDirectory(u"spi", {}, schemas()) +
                             "/" + vela_test::kContextDn;
    storeRest(path);
    return path;
  }();
  return url;
}

std::string takeError(char* errmsg) {
  std::string text = errmsg ? errmsg : "";
  zemSPIFreeError(errmsg);
  return text;
}

}  // namespace spi_test
