// A repository for the message tests: an LDIF directory file that the
// process's shared connection reads (PYLDIR), holding the record
// definition "ID" (a four-character string). Made once per process and
// removed at exit; the tests that use it run in a program of their own.
// The handle API's C program test writes the same file through
// writeRecordDirectory.
#pragma once

#include <memory>
#include <string>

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
  const VobId id = VobDataDefDomain::getInstance().parseId(u":phf:ID");
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String width=\"4\"/>");
  dir.add(*stanza);
  return url;
}

inline void makeRecordDirectory() {
  static const struct Directory {
    vela_test::TempFolder folder{"zemphf-messages"};
    Directory() { vela_test::useDirectory(writeRecordDirectory(folder.path())); }
  } directory;
}

}  // namespace zemphf_test
