/*
 * Builds the definitions that the cache tests rely on and stores them in an LDIF file, once per
 * process. repositoryUrl() does this on its first call and afterwards just returns the address.
 */
#include "repository_fixture.h"

#include "definition_store.h"
#include "vela_test/ldif_directory.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/msg_format_module.h"

namespace ils_test {
namespace {

constexpr const char* kNodes = "dn: dc=Node,dc=Vela,dc=test\nobjectclass: domain\ndc: Node\n";

struct Map {
  const char16_t* name;
  const char16_t* source;
  const char16_t* target;
  bool user;
};

// The number of ordinary maps per source decides a test's outcome: one for F and U, two for M.
// Another ordinary map from F or U to A would make that choice ambiguous.
const Map kMaps[] = {
    {u"fToA", u"F", u"A", false},  {u"uToA", u"U", u"A", false}, {u"uUser1", u"U", u"A", true},
    {u"uUser2", u"U", u"A", true}, {u"mOne", u"M", u"A", false}, {u"mTwo", u"M", u"A", false},
};

std::u16string inNamespace(const char16_t* name) { return std::u16string(u":ils:") + name; }

}  // namespace

void storeDefinitions(VobStanzaDir& dir) {
  storeNamespace(dir, u":ils");
  for (const char16_t* name : {u"A", u"B", u"F", u"M", u"U", u"X"})
    storeFormat(dir, inNamespace(name), u"<String width=\"4\"/>");
  storeXmlDocument(dir, u":ils:orderdoc", u"ORDER");
  for (const Map& map : kMaps)
    storeMap(dir, inNamespace(map.name), inNamespace(map.source), inNamespace(map.target),
             map.user);
}

const std::string& repositoryUrl() {
  // A static local is set up once, even if threads arrive together. The members are built in
  // order, folder before url, because the file is written into the folder; the constructor body
  // then stores the definitions before useDirectory() is called.
  static const struct Directory {
    vela_test::TempFolder folder{"zemils"};
    std::string url =
        vela_test::writeDirectoryFile(folder.path() + "/definitions.ldif", "ils", kNodes);
    Directory() {
      VobMsgFormatModule::install();
      VobStanzaDirImpl dir(nullptr, "", url);
      storeDefinitions(dir);
      vela_test::useDirectory(url);
    }
  } directory;
  return directory.url;
}

}  // namespace ils_test
