// Reports, bounds and slot helpers of the route cache.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "entry_model/control_block.h"
#include "pylldci/routing/pyl_time_stamp.h"

namespace pylldci {

inline constexpr const char* kRouteCacheUnit = "pyllbrl";
inline constexpr size_t kMaxRouteName = 132;
// Slots per table; a larger setting is refused.
inline constexpr int32_t kMaxCacheSize = 10000;

inline constexpr uint32_t kFuncIdEnsureCache = 20108;
inline constexpr uint32_t kFuncIdAddElement = 20109;
inline constexpr uint32_t kFuncIdSetMsgList = 20110;
inline constexpr uint32_t kFuncIdGetMsgList = 20111;
inline constexpr uint32_t kFuncIdIsValidMsgType = 20112;
inline constexpr uint32_t kFuncIdSetRouteEntry = 20113;
inline constexpr uint32_t kFuncIdIsValidClntMsgType = 20131;
inline constexpr uint32_t kFuncIdBldServiceRoute = 20132;
inline constexpr uint32_t kFuncIdAddComponentToCache = 20133;

inline void reportRouteError(PYLXCTL* ctl, uint32_t returnCode, uint32_t opType, uint32_t reason,
                             int32_t position, const char* text, int line) {
  recordError(ctl, returnCode, opType, reason, position, text, line, kRouteCacheUnit);
}

// Names of components, clients and services: case-sensitive over at most
// 132 characters.
bool sameRouteName(const std::string& cached, const char* name);

// The slot cached longest ago; the first on equal ages.
template <class Slot, class StampOf>
Slot& evict(std::vector<Slot>& table, StampOf stampOf) {
  pylTimeStamp now = pylNow();
  Slot* oldest = &table.front();
  pylTimeStamp oldestAge = pylElapsed(stampOf(*oldest), now);
  for (Slot& slot : table) {
    pylTimeStamp age = pylElapsed(stampOf(slot), now);
    if (oldestAge < age) {
      oldest = &slot;
      oldestAge = age;
    }
  }
  return *oldest;
}

}  // namespace pylldci
