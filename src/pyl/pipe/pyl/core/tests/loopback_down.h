// Makes one loopback queue's transport unavailable for the life of the
// object: its puts and gets fail with 47.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <string_view>

#include "test_exits/loopback_control.h"

namespace pyl::test {

class ScopedLoopbackDown {
 public:
  explicit ScopedLoopbackDown(const char* queue) {
    std::string path;
    dl_iterate_phdr(findLoopback, &path);
    library_ = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library_)
      set_ = reinterpret_cast<test_exits::LoopbackSetUnavailable>(
          dlsym(library_, test_exits::kLoopbackSetUnavailable));
    EXPECT_NE(set_, nullptr) << "the loopback exit is not loaded";
    if (set_) set_(queue);
  }
  ~ScopedLoopbackDown() {
    if (set_) set_(nullptr);
    if (library_) dlclose(library_);
  }
  ScopedLoopbackDown(const ScopedLoopbackDown&) = delete;
  ScopedLoopbackDown& operator=(const ScopedLoopbackDown&) = delete;

 private:
  // The loopback library the core loaded, found by its file name.
  static int findLoopback(dl_phdr_info* info, size_t, void* path) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (!name.ends_with("/libpylloopback.so")) return 0;
    *static_cast<std::string*>(path) = name;
    return 1;
  }
  void* library_ = nullptr;
  test_exits::LoopbackSetUnavailable set_ = nullptr;
};

}  // namespace pyl::test
