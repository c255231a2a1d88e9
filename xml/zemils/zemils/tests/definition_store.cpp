/*
 * Writes repository definitions into a stanza directory. Each function parses the identifier text
 * in its domain, has that domain create a stanza, fills it and adds it to the directory. Formats,
 * XML documents and maps carry a definition text, and the latter two are also completed through
 * their domain before they are added.
 */
#include "definition_store.h"

#include <memory>

#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace ils_test {
namespace {

VobId formatId(const std::u16string& text) { return VobDataDefDomain::getInstance().parseId(text); }

// The cast is unchecked, so id must belong to a domain whose stanzas are VobDefinitionStanza.
void storeDefinition(VobStanzaDir& dir, const VobId& id, const std::u16string& definition) {
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(definition);
  dir.add(*stanza);
}

}  // namespace

void storeNamespace(VobStanzaDir& dir, const std::u16string& nameSpace) {
  const VobId id = VobNamespaceDomain::getInstance().parseId(nameSpace);
  // A namespace has no definition text, so its stanza is added as created.
  dir.add(*id.domain().createStanza(id, "320"));
}

void storeFormat(VobStanzaDir& dir, const std::u16string& id, const std::u16string& definition) {
  storeDefinition(dir, formatId(id), definition);
}

void storeXmlDocument(VobStanzaDir& dir, const std::u16string& id, const char16_t* docName) {
  const VobId doc = formatId(id);
  std::unique_ptr<VobStanza> stanza = doc.domain().createStanza(doc, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
      std::u16string(u"<XmlDocument docName=\"") + docName + u"\"/>");
  // Must come before dir.add, so that the stanza is complete when it is stored.
  VobDataDefDomain::completeXmlDocStanza(*stanza, docName, nullptr, false, nullptr);
  dir.add(*stanza);
}

// Names both formats twice: as text in the definition and as parsed identifiers in the completed
// stanza. The text is joined without escaping, so an identifier must not contain a quote.
void storeMap(VobStanzaDir& dir, const std::u16string& id, const std::u16string& source,
              const std::u16string& target, bool userMap) {
  const VobId map = VobMapDefDomain::getInstance().parseId(id);
  std::unique_ptr<VobStanza> stanza = map.domain().createStanza(map, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<Map source=\"" + source +
                                                           u"\" target=\"" + target + u"\"/>");
  VobMapDefDomain::completeStanza(*stanza, formatId(source), formatId(target), userMap);
  dir.add(*stanza);
}

}  // namespace ils_test
