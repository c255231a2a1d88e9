#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/connection.h"
#include "routes/route_cache.h"
#include "saq/bss1.h"

namespace pyl {
namespace {

// A decimal setting, or the fallback when it is unset or not a number.
uint32_t decimalSetting(const char* name, uint32_t fallback) {
  const char* text = BSS1_GetEnv(name, nullptr);
  if (!text || !*text) return fallback;
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *text == '-') return fallback;
  return static_cast<uint32_t>(std::min<unsigned long long>(value, UINT32_MAX));
}

}  // namespace

PylCacheSettings cacheSettings(uint32_t nodeEntries, uint32_t nodeRetainMinutes) {
  PylCacheSettings settings{decimalSetting("PYLCACHESIZE", nodeEntries),
                            decimalSetting("PYLCACHERETAIN", nodeRetainMinutes)};
  // The upper bounds keep the table's size and the retention in seconds
  // within 32 bits.
  settings.entries = std::clamp(settings.entries, PYL_CACHE_MIN_ENTRIES, PYL_CACHE_MAX_ENTRIES);
  settings.retainMinutes =
      std::clamp(settings.retainMinutes, PYL_CACHE_MIN_RETAIN_MINUTES, UINT32_MAX / 60);
  return settings;
}

void configureRouteCache(PylConnection& connection, const PylCacheSettings& settings) {
  connection.routeCache.entryCount = settings.entries;
  connection.routeCache.retainSeconds = settings.retainMinutes * 60;
  connection.routeCache.retainMillis = 0;
}

}  // namespace pyl
