#include "debug_trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "client.h"
#include "saq/bss1.h"

namespace tevbkld {
namespace {

constexpr int kLibraryTraceBit = 0x2000;
// Packet and BER dumps would show bind passwords: never passed on.
constexpr int kDumpBits = 0x0002 | 0x0010;  // the client's packet and BER levels
std::atomic<int> ldapDebugLevel{0};

}  // namespace

void applyDebugSetting() {
  const char* value = BSS1_GetEnv("TEV_DEBUG", nullptr);
  if (!value) return;
  int level = static_cast<int>(std::strtol(value, nullptr, 10));
  int clientLevel = level & ~kDumpBits;
  int berLevel = 0;
  ber_set_option(nullptr, LBER_OPT_DEBUG_LEVEL, &berLevel);
  ldap_set_option(nullptr, LDAP_OPT_DEBUG_LEVEL, &clientLevel);
  ldapDebugLevel = level;
}

void trace(const char* format, ...) {
  if (!(ldapDebugLevel.load() & kLibraryTraceBit)) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace tevbkld
