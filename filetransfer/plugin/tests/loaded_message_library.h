// The connector's message library as the manager loads it: by its file,
// through its entry "yixGetPMsgCfg".
#pragma once

#include <dlfcn.h>

#include <string>

#include "yixerf/yixerf.h"

namespace wub_test {

class LoadedMessageLibrary {
 public:
  LoadedMessageLibrary()
      : handle_(dlopen(VELA_BINARY_DIR "/lib/libwubmsg.so", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
      error_ = dlerror();
      return;
    }
    auto* entry = reinterpret_cast<const yixXcptTable* (*)()>(dlsym(handle_, "yixGetPMsgCfg"));
    if (entry == nullptr) {
      error_ = "no entry yixGetPMsgCfg";
      return;
    }
    table_ = entry();
  }
  ~LoadedMessageLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  LoadedMessageLibrary(const LoadedMessageLibrary&) = delete;
  LoadedMessageLibrary& operator=(const LoadedMessageLibrary&) = delete;

  // Null when the library or its entry is missing; error() says which.
  const yixXcptTable* table() const { return table_; }
  const std::string& error() const { return error_; }

 private:
  void* handle_;
  const yixXcptTable* table_ = nullptr;
  std::string error_;
};

}  // namespace wub_test
