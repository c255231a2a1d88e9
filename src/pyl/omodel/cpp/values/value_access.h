// What the options, messages and sessions read of the public values they
// are given.
#pragma once

#include <cstdint>

#include "frame/impl_access.h"
#include "values/impl_ils_data.h"
#include "values/impl_small_values.h"

// The syncpoint control of a definition (from the profile when it has none).
inline const VelaImplSyncpoint& syncOf(const VelaSyncpointDef& syncpoint) {
  static const VelaImplSyncpoint kFromProfile;
  const VelaImplSyncpoint* impl = VelaImplAccess::impl(syncpoint);
  return impl ? *impl : kFromProfile;
}

// The inline-service data handle of an object (0 when none).
inline uint32_t handleOf(const VelaILSData& data) {
  const VelaImplILSData* impl = VelaImplAccess::impl(data);
  return impl ? impl->handle() : 0;
}

// The handle to give a call (VelaImplILSData::handleForCall).
inline uint32_t handleForCallOf(const VelaILSData& data) {
  VelaImplILSData* impl = VelaImplAccess::impl(data);
  return impl ? impl->handleForCall() : 0;
}
