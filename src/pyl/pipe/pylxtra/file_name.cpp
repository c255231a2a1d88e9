#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pylxtra/pyl_error.h"

// Paths may come from either platform, so both separators count. Each is
// searched for by the C library's word-wide scan: every stored error
// record takes the name of its source path.
extern "C" const char* pylGetFileName(const char* path) {
  if (!path) return nullptr;
  const auto slash = reinterpret_cast<uintptr_t>(std::strrchr(path, '/'));
  const auto backslash = reinterpret_cast<uintptr_t>(std::strrchr(path, '\\'));
  const uintptr_t last = std::max(slash, backslash);  // 0 when neither occurs
  return last ? reinterpret_cast<const char*>(last) + 1 : path;
}
