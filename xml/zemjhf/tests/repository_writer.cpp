// Writes the repository the Java test programs read into a fresh folder
// (argument 1): an LDIF directory file whose context "ctx" names the
// namespace ":jt". It holds the record ITEM (code, quantity, day), its
// parts, the XML document "itemxml" and the map "itemToXml" between them,
// and the arrays LIST (1 to 3 codes), TRIO (exactly 3) and BAG (any number
// of codes);
// the nested namespace ":jt.inner" holds one group of its own, the
// namespace ":empty" none, and the root the group TOP, the text TOPCODE
// and the XML document "GRÜN" (a name beyond ASCII). Prints the URL PYLDIR takes.
#include <memory>
#include <string>

#include "vela_test/directory_writer.h"
#include "vela_test/ldif_directory.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace {

struct Format {
  const char16_t* id;
  const char16_t* text;
  const char16_t* docName;  // the root of an XML document definition
};

const Format kFormats[] = {
    {u":jt:CODE", u"<String width=\"4\"/>", nullptr},
    {u":jt:QTY", u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"5\"/>",
     nullptr},
    {u":jt:DAY", u"<DateTime format=\"text\" presentation=\"YYYY-MM-DD\" width=\"10\"/>", nullptr},
    {u":jt:ITEM",
     u"<Group type=\"fixedWidth\"><items><item name=\"code\" definition=\":jt:CODE\"/>"
     u"<item name=\"qty\" definition=\":jt:QTY\"/>"
     u"<item name=\"day\" definition=\":jt:DAY\"/></items></Group>",
     nullptr},
    {u":jt:itemxml", u"<XmlDocument docName=\"ITEM\"/>", u"ITEM"},
    {u":jt:LIST",
     u"<Group type=\"fixedWidth\"><items><item name=\"code\" definition=\":jt:CODE\">"
     u"<occurs min=\"1\" max=\"3\"/></item></items></Group>",
     nullptr},
    {u":jt:TRIO",
     u"<Group type=\"fixedWidth\"><items><item name=\"code\" definition=\":jt:CODE\">"
     u"<occurs min=\"3\" max=\"3\"/></item></items></Group>",
     nullptr},
    {u":jt:BAG",
     u"<Group type=\"implied\"><items><item name=\"code\" definition=\":jt:CODE\">"
     u"<occurs min=\"0\"/></item></items></Group>",
     nullptr},
    {u":jt.inner:DEEP",
     u"<Group type=\"fixedWidth\"><items><item name=\"code\" definition=\":jt:CODE\"/>"
     u"</items></Group>",
     nullptr},
    {u"::TOP",
     u"<Group type=\"fixedWidth\"><items><item name=\"code\" definition=\":jt:CODE\"/>"
     u"</items></Group>",
     nullptr},
    {u"::TOPCODE", u"<String width=\"2\"/>", nullptr},
    {u"::GR\u00DCN", u"<XmlDocument docName=\"gr\"/>", u"gr"},
};

// The top element's name, as the importers store it for the searches.
std::u16string mdrTypeOf(const std::u16string& text) {
  return text.substr(1, text.find_first_of(u" />") - 1);
}

void addNamespace(VobStanzaDir& dir, const char16_t* id) {
  const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(id);
  dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
}

void store(VobStanzaDir& dir) {
  for (const char16_t* nameSpace : {u":jt", u":jt.inner", u":empty"}) addNamespace(dir, nameSpace);
  for (const Format& format : kFormats) {
    const VobId id = VobDataDefDomain::getInstance().parseId(format.id);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    auto& definition = static_cast<VobDefinitionStanza&>(*stanza);
    definition.setDefinition(format.text);
    definition.setMdrType(mdrTypeOf(format.text));
    if (format.docName != nullptr)
      VobDataDefDomain::completeXmlDocStanza(*stanza, format.docName, nullptr, false, nullptr);
    dir.add(*stanza);
  }
  const VobId map = VobMapDefDomain::getInstance().parseId(u":jt:itemToXml");
  std::unique_ptr<VobStanza> stanza = map.domain().createStanza(map, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
      u"<Map source=\":jt:ITEM\" target=\":jt:itemxml\"></Map>");
  VobMapDefDomain::completeStanza(*stanza, VobDataDefDomain::getInstance().parseId(u":jt:ITEM"),
                                  VobDataDefDomain::getInstance().parseId(u":jt:itemxml"), false);
  dir.add(*stanza);
}

}  // namespace

int main(int argc, char** argv) {
  return vela_test::runDirectoryWriter(argc, argv, [](const std::string& folder) {
    const std::string url = vela_test::writeDirectoryFile(folder + "/repository.ldif", "jt");
    VobStanzaDirImpl dir(nullptr, "", url);
    store(dir);
    return url;
  });
}
