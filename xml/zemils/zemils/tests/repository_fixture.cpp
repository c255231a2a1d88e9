#include "repository_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"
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
    {u"fToA", u"F", u"A", false},   {u"uToA", u"U", u"A", false}, {u"uUser1", u"U", u"A", true},
    {u"uUser2", u"U", u"A", true},  {u"mOne", u"M", u"A", false}, {u"mTwo", u"M", u"A", false},
};

VobId formatId(const char16_t* name) {
  return VobDataDefDomain::getInstance().parseId(std::u16string(u":ils:") + name);
}

}  // namespace

void storeDefinitions(VobStanzaDir& dir) {
  const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":ils");
  dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
  for (const char16_t* name : {u"A", u"B", u"F", u"M", u"U", u"X"}) {
    const VobId id = formatId(name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<String width=\"4\"/>");
    dir.add(*stanza);
  }
  const VobId doc = formatId(u"orderdoc");
  std::unique_ptr<VobStanza> docStanza = doc.domain().createStanza(doc, "320");
  static_cast<VobDefinitionStanza&>(*docStanza).setDefinition(u"<XmlDocument docName=\"ORDER\"/>");
  VobDataDefDomain::completeXmlDocStanza(*docStanza, u"ORDER", nullptr, false, nullptr);
  dir.add(*docStanza);
  for (const Map& map : kMaps) {
    const VobId id = VobMapDefDomain::getInstance().parseId(std::u16string(u":ils:") + map.name);
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
        std::u16string(u"<Map source=\":ils:") + map.source + u"\" target=\":ils:" + map.target +
        u"\"/>");
    VobMapDefDomain::completeStanza(*stanza, formatId(map.source), formatId(map.target), map.user);
    dir.add(*stanza);
  }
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
