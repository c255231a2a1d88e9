// The registration every exit library makes, written once for all of them
// (the exits of the suite and the test doubles alike): its descriptor and
// the exported entry point that hands it to the loader.
#pragma once

#include <cstdint>

#include "pyl/pyl_exit.h"

// A descriptor of the current version and function level 1.
constexpr PYLXIT pylExitDescriptor(uint32_t exitType, uint32_t interfaceLevel, int32_t method,
                                   uint32_t options, uint32_t functionCount,
                                   const PYLXFUNC* functionTable) {
  return PYLXIT{PYLXIT_SIGNATURE, PYLXIT_VERSION, exitType,      interfaceLevel, 1,
                method,           options,        functionCount, functionTable};
}

// Defines the library's exported entry point (PYLXENTRY_NAME), which stores
// the address of descriptor, an object of static storage, and returns 1; a
// null argument is refused with 0. Used once per library, at file scope.
#define PYL_EXIT_ENTRY_POINT(descriptor)                                  \
  extern "C" __attribute__((visibility("default"))) int32_t pylExitEntry( \
      const PYLXIT** pylExitDescriptorOut) {                              \
    if (pylExitDescriptorOut == nullptr) return 0;                        \
    *pylExitDescriptorOut = &(descriptor);                                \
    return 1;                                                             \
  }
