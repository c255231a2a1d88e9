#include "saq/bss1.h"

#include <cstdlib>

#include "oslayer/clock.h"

extern "C" {

const char* BSS1_GetEnv(const char* name, const char* dflt) {
  if (!name) return dflt;
  const char* value = std::getenv(name);
  return value ? value : dflt;
}

int64_t BSS1_GetTime(void) { return osl::wallClock().seconds; }

void BSS1_Sleep(uint32_t milliseconds) { osl::sleepMillis(milliseconds); }

}  // extern "C"
