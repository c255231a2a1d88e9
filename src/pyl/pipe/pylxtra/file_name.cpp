#include "pylxtra/pyl_error.h"

#include <cstring>

// Paths may come from either platform, so both separators count.
extern "C" const char* pylGetFileName(const char* path) {
  if (!path) return nullptr;
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}
