// pylStoreError, exported again by this library: it hands the call to the
// trace and error-text library's function of the same name.
#include <dlfcn.h>

#include "pyl/pyl.h"
#include "pylxtra/pyl_error.h"

namespace {

using StoreError = void (*)(PYLERROR*, PYLSUBERROR**, uint32_t, uint32_t, uint32_t, int32_t,
                            uint32_t, int32_t, const char*, const char*, const char*, const char*);

// The error-text library's function, found in that library itself: a name
// look-up through the global scope could find this very function.
StoreError errorTextStoreError() {
  static const StoreError found = [] {
    void* library = dlopen(PYLXTRA_SONAME, RTLD_LAZY | RTLD_NOLOAD);
    StoreError function =
        library ? reinterpret_cast<StoreError>(dlsym(library, "pylStoreError")) : nullptr;
    if (library) dlclose(library);
    return function;
  }();
  return found;
}

}  // namespace

extern "C" PYL_EXPORT void pylStoreError(PYLERROR* status, PYLSUBERROR** slot, uint32_t returnCode,
                                         uint32_t opType, uint32_t reason, int32_t position,
                                         uint32_t errorType, int32_t line, const char* function,
                                         const char* revision, const char* sourceFile,
                                         const char* message) {
  StoreError target = errorTextStoreError();
  if (target && target != &pylStoreError)
    target(status, slot, returnCode, opType, reason, position, errorType, line, function, revision,
           sourceFile, message);
}
