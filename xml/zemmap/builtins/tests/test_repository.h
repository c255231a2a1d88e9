// A real repository for the tests of functions that read it when bound:
// an LDIF directory file in a private folder (removed at exit) whose
// context namespace is ":msg", and the compiler's context over it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "vobcore/repository.h"
#include "zemconv/map_cache.h"
#include "zemfmt/fmt_cache.h"

class VobStanzaDir;

namespace zemmap_test {

// The file URL of this process's directory, made on first use.
const std::string& directoryUrl();
// Makes the process-wide map cache anew over the directory, for calls
// bound at run time.
void useDirectoryForRuntimeBinds();
// Stores a message-format definition ":msg:<name>" of the text.
void storeFormat(VobStanzaDir& dir, const char16_t* name, const char16_t* text);
// Stores a dictionary with the "entry" values.
void storeDictionary(VobStanzaDir& dir, const char* name,
                     const std::vector<std::u16string>& entries);

// The compiler's context over the directory: its repository and formats.
class RepositoryContext : public ZemMapCacheIntf {
 public:
  RepositoryContext();
  ZemCachedMapPtr getMap(const VobId&, const ZemMapCycle*, const VobMapDef*) override;
  ZemCachedFmtPtr getFormat(const VobId& id, const VobDataDef* def) override;
  VobRepInterface& getRep() override { return repository_; }
  bool isRuntimeCache() override { return false; }

 private:
  VobRepository repository_;
  ZemFmtCache formats_;
};

}  // namespace zemmap_test
