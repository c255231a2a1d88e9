#include "yixshr/yix_dynamic_lib.h"

#include <cerrno>
#include <string>

#include "common/yix_trace.h"
#include "oslayer/shared_library.h"

namespace {
using EntryPoint = void* (*)();
}

yixDynamicLib::yixDynamicLib(const char* libraryName, const char* entryName)
    : module_(std::make_unique<osl::SharedLibrary>()) {
  const char* name = libraryName ? libraryName : "";
  const char* entry = entryName ? entryName : "";
  yixTrace("Lib[%s] Entry[%s]", name, entry);
  yixTrace("Attempt to load library lib%s.so", name);
  // A name with a path or ".." is refused before any file is looked at.
  if (!module_->load(name)) {
    error_ = ENOENT;
    reason_ = module_->error();
    yixTrace("Library not loaded, error %d\n", error_);
    yixTrace("%s", reason_.c_str());
    return;
  }
  auto function = reinterpret_cast<EntryPoint>(module_->symbol(entry));
  if (!function) {
    yixTrace("No %s in Library %s\n", entry, name);
    error_ = 0;
    reason_ = "no entry " + std::string(entry) + " in lib" + name + ".so";
    return;
  }
  result_ = function();
  if (!result_) reason_ = "entry " + std::string(entry) + " of lib" + name + ".so gave nothing";
}

yixDynamicLib::~yixDynamicLib() {
  if (!module_->loaded()) yixTrace("ERROR: Unable to unload Library.");
  module_->unload();
}
