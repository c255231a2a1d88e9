// A shared library loaded by name. Names are bare library names: "foo" is
// libfoo.so in the project's library folder (then the suite's library
// folders); a name with a path is refused. A tool may load a file its user
// named by path (FromFile). Failures raise VOBRC_SHLIB_ERROR.
#pragma once

#include <cstdint>
#include <memory>

#include "vobutil_export.h"

namespace osl {
class SharedLibrary;
}

class VOBUTIL_EXPORT VobSharedLib {
 public:
  // addSuffix is accepted for the callers' sake: every name gets the
  // platform's file form. keepLoaded leaves the library loaded after
  // destruction.
  VobSharedLib(const char* name, bool addSuffix = true, bool keepLoaded = false);
  // The library file at path, as a user named it on a command line.
  struct FromFile {};
  VobSharedLib(FromFile, const char* path);
  ~VobSharedLib();
  VobSharedLib(const VobSharedLib&) = delete;
  VobSharedLib& operator=(const VobSharedLib&) = delete;

  // The exported function; null for a null name. An unknown name raises;
  // so does a symbol that is not code, at position kNotCode.
  static constexpr uint32_t kNotCode = 2;
  void* getFuncAddress(const char* name) const;

 private:
  void load(const char* name);
  void raiseLoadFailure(const char* name) const;
  void unload();

  std::unique_ptr<osl::SharedLibrary> library_;
  bool keepLoaded_;
};
