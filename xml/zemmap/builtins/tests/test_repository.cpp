#include "builtins/tests/test_repository.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "dictionaries/dictionary_domain.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace zemmap_test {
namespace {
constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: msg\n\n";
}  // namespace

const std::string& directoryUrl() {
  static const struct Directory {
    std::string folder;
    std::string url;
    Directory() {
      char pattern[] = "/tmp/zemmap-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      const std::string path = folder + "/definitions.ldif";
      std::ofstream(path) << kDirectory;
      url = "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
      VobStanzaDirImpl dir(nullptr, "", url);
      const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":msg");
      dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory;
  return directory.url;
}

void useDirectoryForRuntimeBinds() {
  setenv("PYLDIR", directoryUrl().c_str(), 1);
  setenv("PYLNODENAME", "none", 1);
  setenv("PYLCTIME", "0", 1);
  unsetenv("PYLAUTH");
  zemDelMapCache();
}

void storeFormat(VobStanzaDir& dir, const char16_t* name, const char16_t* text) {
  const VobId id = VobDataDefDomain::getInstance().parseId(std::u16string(u":msg:") + name);
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
  dir.add(*stanza);
}

void storeDictionary(VobStanzaDir& dir, const char* name,
                     const std::vector<std::u16string>& entries) {
  const VobGenDomain& domain = zemMpDictionaryDomain();
  const VobId id = domain.parseId(name);
  VobCountRef<VobGenObjectImpl> object = new VobGenObjectImpl(domain.createStanza(id, "300"));
  object->setId(id);
  auto& dictionary = static_cast<VobGenObject&>(*object->getPeer());
  if (!dictionary.setAttrValueList("entry", entries)) throw std::logic_error("no entry attribute");
  dir.add(*dictionary.detachStanza());
}

RepositoryContext::RepositoryContext()
    : repository_(directoryUrl()), formats_(16, 1, repository_) {}

ZemCachedMapPtr RepositoryContext::getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) {
  throw std::logic_error("map requested");
}

ZemCachedFmtPtr RepositoryContext::getFormat(const VobId& id, const VobDataDef* def) {
  return formats_.getFormat(id, def);
}

}  // namespace zemmap_test
