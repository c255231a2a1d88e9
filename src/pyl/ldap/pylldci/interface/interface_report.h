// Reports of the directory interface.
#pragma once

#include <cstdint>

#include "entry_model/control_block.h"

namespace pylldci {

inline constexpr const char* kInterfaceUnit = "pyllbdii";

inline constexpr uint32_t kFuncIdIfGet = 20015;
inline constexpr uint32_t kFuncIdIfAdd = 20016;
inline constexpr uint32_t kFuncIdIfRemove = 20017;
inline constexpr uint32_t kFuncIdIfModify = 20018;
inline constexpr uint32_t kFuncIdIfMove = 20019;
inline constexpr uint32_t kFuncIdIfGetEntries = 20020;
inline constexpr uint32_t kFuncIdIfGetEntriesFromBase = 20021;
inline constexpr uint32_t kFuncIdIfList = 20022;
inline constexpr uint32_t kFuncIdIfMakeInterface = 20023;
inline constexpr uint32_t kFuncIdIfBindAs = 20024;
inline constexpr uint32_t kFuncIdIfExists = 20025;
inline constexpr uint32_t kFuncIdIfConstructDn = 20026;
inline constexpr uint32_t kFuncIdIfRefreshCaches = 20027;
inline constexpr uint32_t kFuncIdIfAddGateway = 20029;
inline constexpr uint32_t kFuncIdIfRemoveGateway = 20030;
inline constexpr uint32_t kFuncIdIfBldSubnetMap = 20031;
inline constexpr uint32_t kFuncIdIfResetSubnetMap = 20032;
inline constexpr uint32_t kFuncIdIfGetBridge = 20034;
inline constexpr uint32_t kFuncIdIfConstructor = 20035;
inline constexpr uint32_t kFuncIdIfTryBackup = 20036;
inline constexpr uint32_t kFuncIdIfGetDNList = 20128;
inline constexpr uint32_t kFuncIdIfGetI = 20134;

// An error of the interface itself: operation type 0, reason equal to the
// return code.
inline void reportInterfaceError(PYLXCTL* ctl, uint32_t returnCode, int32_t position,
                                 const char* text, int line) {
  recordError(ctl, returnCode, 0, returnCode, position, text, line, kInterfaceUnit);
}

// Records a missing argument (return code 7) and tells whether it was.
inline bool refuseMissing(PYLXCTL* ctl, const void* argument, int32_t position, const char* text,
                          int line) {
  if (argument) return false;
  reportInterfaceError(ctl, 7, position, text, line);
  return true;
}

}  // namespace pylldci
