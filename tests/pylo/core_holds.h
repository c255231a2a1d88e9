// Whether the messaging layer still holds the block of an inline-service
// data handle (a look-up of its user data under method 4), on the calling
// thread.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"

namespace pylo_test {

inline bool coreHolds(uint32_t handle) {
  PYLILSOPT record{};
  record.Signature = PYLILSOPT_SIGNATURE;
  record.Version = 1;
  record.ILSType = PYLILSTYPE_SERVICE;
  record.Method = 4;
  const bool held = pylGetILSData(&record, handle) == 1;
  if (record.DataBuf.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(0, &record.DataBuf);
  return held;
}

}  // namespace pylo_test
