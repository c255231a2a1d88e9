// A repository for the message tests: an LDIF directory file that the
// process's shared connection reads (PYLDIR), holding the record
// definition "ID" (a four-character string). Made once per process and
// removed at exit; the tests that use it run in a program of their own.
// The handle API's C program test writes the same file through
// writeRecordDirectory.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace zemphf_test {

// Writes the directory file into folder; gives the URL PYLDIR takes.
inline std::string writeRecordDirectory(const std::string& folder) {
  const std::string path = folder + "/formats.ldif";
  std::ofstream(path) << "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
                         "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
                         "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
                         "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
                         "commonroot: dc=test\nnamespace: phf\n\n";
  const std::string url = "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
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
    std::string folder;
    Directory() {
      char pattern[] = "/tmp/zemphf-messages-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      const std::string url = writeRecordDirectory(folder);
      setenv("PYLDIR", url.c_str(), 1);
      setenv("PYLNODENAME", "none", 1);
      setenv("PYLCTIME", "0", 1);
      unsetenv("PYLAUTH");
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory;
}

}  // namespace zemphf_test
