// Small pieces of the inline-service data calls that the data objects and
// the copies kept of them share.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"

// An options record of pylGetILSData or pylSetILSData.
inline PYLILSOPT ilsRecord(uint32_t options) {
  PYLILSOPT record{};
  record.Signature = PYLILSOPT_SIGNATURE;
  record.Version = 1;
  record.Options = options;
  return record;
}

// The return code of the calling thread's last failure.
inline uint32_t lastReturnCode() {
  PYLERROR error{};
  pylGetLastError(&error);
  return error.Main.ReturnCode;
}
