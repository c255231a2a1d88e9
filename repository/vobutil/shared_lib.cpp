#include "vobutil/shared_lib.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

#include "oslayer/shared_library.h"
#include "vobutil/error.h"

namespace {

constexpr const char* kFile = "vobslibn";
constexpr const char* kRevision = "$Revision: 1.1 $";

[[noreturn]] void raiseShlib(const char* function, uint32_t line, uint32_t position,
                             const std::string& text) {
  vobRaise(VOB_RC(VOBRC_SHLIB_ERROR), position, VobError::ERROR, {function, line, kFile, kRevision},
           text);
}

// Calling a data symbol as a function would jump into data.
bool isCode(void* address) {
  Dl_info info{};
  void* entry = nullptr;
  if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) return true;
  const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
  const unsigned type = ELF64_ST_TYPE(symbol->st_info);
  return type == STT_FUNC || type == STT_GNU_IFUNC;
}

}  // namespace

VobSharedLib::VobSharedLib(const char* name, bool /*addSuffix*/, bool keepLoaded)
    : library_(std::make_unique<osl::SharedLibrary>()), keepLoaded_(keepLoaded) {
  load(name);
}

VobSharedLib::VobSharedLib(FromFile, const char* path)
    : library_(std::make_unique<osl::SharedLibrary>()), keepLoaded_(false) {
  if (!path) raiseShlib("VobSharedLib::load", 70, 0, "Invalid argument");
  if (!library_->loadFile(path)) raiseLoadFailure(path);
}

VobSharedLib::~VobSharedLib() { unload(); }

void VobSharedLib::load(const char* name) {
  if (!name) raiseShlib("VobSharedLib::load", 70, 0, "Invalid argument");
  if (!library_->load(name)) raiseLoadFailure(name);
}

void VobSharedLib::raiseLoadFailure(const char* name) const {
  raiseShlib("VobSharedLib::load", 88, 0,
             std::string("Can't load the dynamic library \"") + name + "\". " + library_->error());
}

void VobSharedLib::unload() {
  if (keepLoaded_)
    library_->release();
  else
    library_->unload();
}

void* VobSharedLib::getFuncAddress(const char* name) const {
  if (!name || !library_->loaded()) return nullptr;
  dlerror();
  if (void* address = library_->symbol(name)) {
    if (isCode(address)) return address;
    raiseShlib("VobSharedLib::getFuncAddress", 126, kNotCode,
               std::string("symbol is not a function: ") + name);
  }
  const char* reason = dlerror();
  raiseShlib("VobSharedLib::getFuncAddress", 126, 1,
             reason ? reason : std::string("undefined symbol: ") + name);
}
