// Test support: the process's repository as an LDIF directory file that
// the shared connection reads (PYLDIR), with definitions stored in one
// namespace through the stanza directory. Made once per process, removed
// at exit.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vela_test/ldif_directory.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace zem_test {

// (name in the namespace, definition text)
using StoredFormats = std::vector<std::pair<std::u16string, std::u16string>>;

// The value of an attribute of the definition text's top element.
inline std::u16string attributeOf(const std::u16string& text, const std::u16string& name) {
  const size_t at = text.find(u" " + name + u"=\"");
  if (at == std::u16string::npos) return std::u16string();
  const size_t start = at + name.size() + 3;
  return text.substr(start, text.find(u'"', start) - start);
}

// An XML document definition's entry carries the attributes that the
// search by root name reads.
inline void completeXmlDoc(VobStanza& stanza, const std::u16string& text) {
  if (!text.starts_with(u"<XmlDocument")) return;
  const std::u16string uri = attributeOf(text, u"namespaceUri");
  const std::u16string schema = attributeOf(text, u"xmlSchema");
  VobDataDefDomain::completeXmlDocStanza(
      stanza, attributeOf(text, u"docName"), uri.empty() ? nullptr : uri.c_str(),
      attributeOf(text, u"handleNamespaces") == u"yes", schema.empty() ? nullptr : schema.c_str());
}

// (name in the namespace, schema document): XML Schemas kept as the
// repository keeps them, with the namespace prefix "p<n>" of their order.
using StoredSchemas = std::vector<std::pair<std::u16string, std::u16string>>;

// (name in the namespace, DTD text): XML entity definitions as the DTD
// importer stores them, the value alone.
using StoredEntities = std::vector<std::pair<std::u16string, std::u16string>>;

inline std::u16string escapedLt(const std::u16string& text) {
  std::u16string escaped;
  for (char16_t c : text) escaped += c == u'<' ? u"&lt;" : std::u16string(1, c);
  return escaped;
}

// Stores one definition in a namespace the directory holds.
inline void storeDefinition(VobStanzaDirImpl& dir, const std::u16string& nameSpace,
                            const std::u16string& name, const std::u16string& text) {
  const VobId id = VobDataDefDomain::getInstance().parseId(u":" + nameSpace + u":" + name);
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text.c_str());
  completeXmlDoc(*stanza, text);
  dir.add(*stanza);
}

// Stores the namespace, the XML Schemas and the definitions in the
// directory at the URL.
inline void storeFormats(const std::string& url, const std::u16string& nameSpace,
                         const StoredFormats& formats, const StoredSchemas& schemas = {},
                         const StoredEntities& entities = {}) {
  VobStanzaDirImpl dir(nullptr, "", url);
  const VobId nsId = VobNamespaceDomain::getInstance().parseId(u":" + nameSpace);
  dir.add(*nsId.domain().createStanza(nsId, "320"));
  int prefix = 0;
  for (const auto& [name, document] : schemas) {
    const VobId id = VobXmlSchemaDomain::getInstance().parseId(u":" + nameSpace + u":" + name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    const std::u16string text = u"<XmlSchema namespacePrefix=\"p" +
                                std::u16string(1, static_cast<char16_t>(u'0' + prefix++)) +
                                u"\"><document>" + escapedLt(document) + u"</document></XmlSchema>";
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text.c_str());
    VobXmlSchemaDomain::completeStanza(*stanza, document.c_str());
    dir.add(*stanza);
  }
  for (const auto& [name, dtd] : entities) {
    const VobId id = VobXmlEntityDomain::getInstance().parseId(u":" + nameSpace + u":" + name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    const std::u16string text = u"<XmlEntity><value>" + escapedLt(dtd) + u"</value></XmlEntity>";
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text.c_str());
    dir.add(*stanza);
  }
  for (const auto& [name, text] : formats) storeDefinition(dir, nameSpace, name, text);
}

// The directory file; the first call makes it.
inline const std::string& makeFormatDirectory(const std::u16string& nameSpace,
                                              const StoredFormats& formats,
                                              const StoredSchemas& schemas = {},
                                              const StoredEntities& entities = {}) {
  static const struct Directory {
    vela_test::TempFolder folder{"zemmdr-formats"};
    std::string ldif = folder.path() + "/formats.ldif";
    Directory(const std::u16string& ns, const StoredFormats& stored, const StoredSchemas& xsds,
              const StoredEntities& dtds) {
      const std::string url =
          vela_test::writeDirectoryFile(ldif, std::string(ns.begin(), ns.end()));
      storeFormats(url, ns, stored, xsds, dtds);
      vela_test::useDirectory(url);
    }
  } directory(nameSpace, formats, schemas, entities);
  return directory.ldif;
}

}  // namespace zem_test
