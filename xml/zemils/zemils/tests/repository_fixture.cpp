#include "repository_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "definition_store.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/msg_format_module.h"

namespace ils_test {
namespace {

constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: ils\n\n"
    "dn: dc=Node,dc=Vela,dc=test\nobjectclass: domain\ndc: Node\n";

struct Map {
  const char16_t* name;
  const char16_t* source;
  const char16_t* target;
  bool user;
};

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
  static const struct Directory {
    std::string folder;
    std::string url;
    Directory() {
      VobMsgFormatModule::install();
      char pattern[] = "/tmp/zemils-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      const std::string path = folder + "/definitions.ldif";
      std::ofstream(path) << kDirectory;
      url = "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
      VobStanzaDirImpl dir(nullptr, "", url);
      storeDefinitions(dir);
      setenv("PYLDIR", url.c_str(), 1);
      setenv("PYLNODENAME", "none", 1);
      setenv("PYLCTIME", "0", 1);
      unsetenv("PYLAUTH");
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory;
  return directory.url;
}

}  // namespace ils_test
