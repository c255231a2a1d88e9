// The caches in front of the directory look-ups: a one-entry workflow cache
// in each theme and a table of message-format details per connection. All
// return nonzero for success and 0 for failure with the error recorded.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "pyl/pyl_directory_exit.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

namespace pyl {
struct PylTheme;
}

// Put flag of the bridge route: the put is a response.
inline constexpr uint32_t PYLCACHE_RESPONSE = 0x100;

// The theme's request workflow becomes the service's workflow (looked up
// unless the theme holds it for the same service and reply flag) and the
// record's end-to-end style is set.
int32_t pylCacheGetService(HPYL handle, const PYLSERVICE* service, uint32_t replyFlag,
                           PYLSMCTRL_3* smCtrl, pyl::PylTheme* theme);

// The same for a message a bridge forwards: the bridge hops to the route's
// subnet, the route itself and, unless the put is a response, the reply
// route.
int32_t pylCacheGetBridgeRoute(HPYL handle, const PYLSERVICE* service, uint32_t replyFlag,
                               PYLSMCTRL_3* smCtrl, pyl::PylTheme* theme, const char* routeQueue,
                               const char* routeElement, uint32_t putFlags);

// Copies the details of a format (at most 132 characters, trailing blanks
// ignored) to details; with checkOutputList set the directory is asked
// afresh. target may be null.
int32_t pylCacheGetMsgDtl(HPYL handle, const char* format, PYLMSGFMTDTL* details,
                          const char* target, uint32_t checkOutputList);

// Fills a free, idle, expired or evicted entry from the directory.
int32_t pylCacheMsgAdd(HPYL handle, const char* searchName, pyl::PylFormatCacheEntry** entry,
                       const char* target, uint32_t checkOutputList);

// Creates and frees the connection's table.
int32_t pylCacheMsgEnable(HPYL handle);
void pylCacheMsgDisable(HPYL handle);

namespace pyl {

inline constexpr uint32_t PYL_FORMAT_CACHE_MIN_ENTRIES = 4;
inline constexpr uint32_t PYL_FORMAT_CACHE_MIN_RETAIN_MINUTES = 5;

// Sets the table size and times from the configured size and retention
// (minutes): below the minimums the minimums apply; entries expire three
// retention times after loading.
void configureFormatCache(PylFormatCache& cache, uint32_t entries, uint32_t retainMinutes);

// The age of stamp at now; all ones when either is unset or stamp lies
// after now.
PylStamp stampAge(PylStamp stamp, PylStamp now);
bool ageExceeds(PylStamp age, PylStamp limit);
// The connection's clock as a stamp.
PylStamp connectionNow(const PylConnection& connection);

}  // namespace pyl
