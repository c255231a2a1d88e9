// yixDynamicLib: loads one library by bare name (lib<name>.so in the
// project's library folders, see oslayer/shared_library.h), calls one
// entry point once and keeps its result. The library stays loaded as long
// as the object lives; the object cannot be copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yixshr_export.h"

namespace osl {
class SharedLibrary;
}

class YIXSHR_EXPORT yixDynamicLib {
 public:
  // The entry takes no arguments and returns a pointer.
  yixDynamicLib(const char* libraryName, const char* entryName);
  ~yixDynamicLib();
  yixDynamicLib(const yixDynamicLib&) = delete;
  yixDynamicLib& operator=(const yixDynamicLib&) = delete;

  // The entry's result; null when loading or look-up failed.
  void* getResult() const { return result_; }
  // When the result is null: 2 (no such file) for a library that could not
  // be loaded, 0 for a missing entry.
  int32_t getError() const { return error_; }
  // When the result is null, why, as the loader tells it: the system
  // loader's text for a library that could not be loaded, the missing
  // entry's name otherwise. Empty after the entry ran.
  const char* getReason() const { return reason_.c_str(); }

 private:
  void* result_ = nullptr;
  int32_t error_ = 0;
  std::string reason_;
  std::unique_ptr<osl::SharedLibrary> module_;
};
