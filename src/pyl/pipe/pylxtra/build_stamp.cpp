/*
 * Joins a literal prefix and two string macros from the build into one constant.
 */
#include "pylxtra/pyl_error.h"

#ifndef VELA_BUILD_ID
#error "VELA_BUILD_ID must be defined by the build"
#endif
#ifndef VELA_BUILD_DATE
#error "VELA_BUILD_DATE must be defined by the build"
#endif

extern "C" const char* pylGetBuildStamp(void) {
  return "QUVO v2.0 " VELA_BUILD_ID " " VELA_BUILD_DATE;
}
