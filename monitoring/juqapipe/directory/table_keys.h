// Key and release functions of HozInit's three tables: each value begins
// with (or is) its name.
#pragma once

#include "directory/hoz_init.h"

namespace juq {

inline const char* GetFlowNameKey(const void* value) { return static_cast<const char*>(value); }
inline const char* GetNodeLocationKey(const void* value) {
  return static_cast<const NodeLocation*>(value)->Name;
}
inline const char* GetLocationKey(const void* value) {
  return static_cast<const Location*>(value)->Name;
}
inline void FreeFlowName(void* value) { delete[] static_cast<char*>(value); }
inline void FreeNodeLocation(void* value) { delete static_cast<NodeLocation*>(value); }
inline void FreeLocation(void* value) { delete static_cast<Location*>(value); }

}  // namespace juq
