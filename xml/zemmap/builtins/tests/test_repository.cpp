/*
 * Creates a definition directory in a temporary folder on first use and fills it with the formats
 * and dictionaries that tests ask for. Compiled expressions reach it through `RepositoryContext`,
 * and binds at run time through the process-wide cache. Both go by the URL from `directoryUrl`.
 */
#include "builtins/tests/test_repository.h"

#include <stdexcept>

#include "dictionaries/dictionary_domain.h"
#include "vela_test/ldif_directory.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/def_domains.h"

namespace zemmap_test {

// Members are initialized in the order declared, then the constructor body runs: the folder must
// exist before the file is written, and the body needs the finished URL.
const std::string& directoryUrl() {
  static const struct Directory {
    vela_test::TempFolder folder{"zemmap"};
    std::string url = vela_test::writeDirectoryFile(folder.path() + "/definitions.ldif", "msg");
    Directory() {
      VobStanzaDirImpl dir(nullptr, "", url);
      const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":msg");
      dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
    }
  } directory;
  return directory.url;
}

// The directory is switched before the old cache is dropped, so that a cache made later reads the
// new one.
void useDirectoryForRuntimeBinds() {
  vela_test::useDirectory(directoryUrl());
  zemDelMapCache();
}

// The name is made absolute here: "ID4" is stored as ":msg:ID4".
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

// `formats_` is built over `repository_`, so `repository_` must stay declared first.
RepositoryContext::RepositoryContext()
    : repository_(directoryUrl()), formats_(16, 1, repository_) {}

// Tests with this context use formats alone; a request for a map is reported loudly.
ZemCachedMapPtr RepositoryContext::getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) {
  throw std::logic_error("map requested");
}

ZemCachedFmtPtr RepositoryContext::getFormat(const VobId& id, const VobDataDef* def) {
  return formats_.getFormat(id, def);
}

}  // namespace zemmap_test
