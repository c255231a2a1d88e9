// A repository for the message tests: an LDIF directory file that the
// process's shared connection reads (PYLDIR), holding the record
// definition "ID" (a four-character string) and two tables of it: TRIO
// (exactly three) and UPTO3 (one to three). Made once per process and
// removed at exit; the tests that use it run in a program of their own.
// The handle API's C program test writes the same file through
// writeRecordDirectory.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "vela_test/ldif_directory.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace zemphf_test {

// Writes the directory file into folder; gives the URL PYLDIR takes.
inline std::string writeRecordDirectory(const std::string& folder) {
  const std::string url = vela_test::writeDirectoryFile(folder + "/formats.ldif", "phf");
  VobStanzaDirImpl dir(nullptr, "", url);
  const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":phf");
  dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
  const std::pair<const char16_t*, const char16_t*> definitions[] = {
      {u":phf:ID", u"<String width=\"4\"/>"},
      {u":phf:TRIO",
       u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":phf:ID\">"
       u"<occurs min=\"3\" max=\"3\"/></item></items></Group>"},
      {u":phf:UPTO3",
       u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":phf:ID\">"
       u"<occurs min=\"1\" max=\"3\"/></item></items></Group>"},
  };
  for (const auto& [name, definition] : definitions) {
    const VobId id = VobDataDefDomain::getInstance().parseId(name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(definition);
    dir.add(*stanza);
  }
  return url;
}

inline void makeRecordDirectory() {
  static const struct Directory {
    vela_test::TempFolder folder{"zemphf-messages"};
    Directory() { vela_test::useDirectory(writeRecordDirectory(folder.path())); }
  } directory;
}

}  // namespace zemphf_test
