// Test support: the process's repository as an LDIF directory file that
// the shared connection reads (PYLDIR), with definitions stored in one
// namespace through the stanza directory. Made once per process, removed
// at exit.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
                         const StoredFormats& formats, const StoredSchemas& schemas = {}) {
  VobStanzaDirImpl dir(nullptr, "", url);
  const VobId nsId = VobNamespaceDomain::getInstance().parseId(u":" + nameSpace);
  dir.add(*nsId.domain().createStanza(nsId, "320"));
  int prefix = 0;
  for (const auto& [name, document] : schemas) {
    const VobId id = VobXmlSchemaDomain::getInstance().parseId(u":" + nameSpace + u":" + name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    std::u16string escaped;
    for (char16_t c : document) escaped += c == u'<' ? u"&lt;" : std::u16string(1, c);
    const std::u16string text = u"<XmlSchema namespacePrefix=\"p" +
                                std::u16string(1, static_cast<char16_t>(u'0' + prefix++)) +
                                u"\"><document>" + escaped + u"</document></XmlSchema>";
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text.c_str());
    VobXmlSchemaDomain::completeStanza(*stanza, document.c_str());
    dir.add(*stanza);
  }
  for (const auto& [name, text] : formats) storeDefinition(dir, nameSpace, name, text);
}

// Names the directory at the URL as the process's repository (before the
// first use of the shared connection).
inline void useDirectory(const std::string& url, const char* credentials) {
  setenv("PYLDIR", url.c_str(), 1);
  setenv("PYLNODENAME", "none", 1);
  setenv("PYLCTIME", "0", 1);
  if (credentials)
    setenv("PYLAUTH", credentials, 1);
  else
    unsetenv("PYLAUTH");
}

// The folder of the directory file; the first call makes it.
inline const std::string& makeFormatDirectory(const std::u16string& nameSpace,
                                              const StoredFormats& formats,
                                              const StoredSchemas& schemas = {}) {
  static const struct Directory {
    std::string folder;
    std::string ldif;
    Directory(const std::u16string& ns, const StoredFormats& stored, const StoredSchemas& xsds) {
      char pattern[] = "/tmp/zemmdr-formats-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      ldif = folder + "/formats.ldif";
      const std::string nsText(ns.begin(), ns.end());
      std::ofstream(ldif)
          << "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
             "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
             "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
             "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
             "commonroot: dc=test\nnamespace: "
          << nsText << "\n\n";
      const std::string url = "file://" + ldif + "/cn=ctx,dc=Context,dc=Vela,dc=test";
      storeFormats(url, ns, stored, xsds);
      useDirectory(url, nullptr);
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory(nameSpace, formats, schemas);
  return directory.ldif;
}

}  // namespace zem_test
