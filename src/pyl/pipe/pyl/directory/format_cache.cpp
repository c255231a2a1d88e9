// The message-format cache of a connection: entries expire three retention
// times after loading and are discarded when idle for longer than the
// retention, measured on the connection's clock.

#include <algorithm>
#include <cstring>
#include <string>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "directory/directory_lookups.h"
#include "directory/lookup_caches.h"
#include "directory/lookup_text.h"
#include "oslayer/ascii_text.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

namespace {

constexpr uint32_t kUnset = 0xFFFFFFFF;
constexpr PylStamp kNever{kUnset, kUnset};
// Keeps three retention times in 32 bits of seconds.
constexpr uint32_t kMaxRetainMinutes = UINT32_MAX / 180;

bool isUnset(PylStamp stamp) { return stamp.seconds == kUnset && stamp.millis == kUnset; }

bool isAfter(PylStamp a, PylStamp b) {
  return a.seconds > b.seconds || (a.seconds == b.seconds && a.millis > b.millis);
}

void clearEntry(PylFormatCacheEntry& entry) { std::memset(&entry, 0, sizeof entry); }

// A put names its format as it was stored nearly always: equal bytes
// decide in one library call, and only other names go letter by letter.
bool sameFormatName(const char* stored, const char* name) {
  return std::strcmp(stored, name) == 0 || osl::asciiCaseCompare(stored, name) == 0;
}

PylFormatCacheEntry* findEntry(PylFormatCache& cache, const char* name) {
  for (uint32_t i = 0; i < cache.entryCount; ++i) {
    PylFormatCacheEntry& entry = cache.table[i];
    if (entry.inUse && sameFormatName(entry.formatName, name)) return &entry;
  }
  return nullptr;
}

// The entry to fill: the first free or freshly discarded one, else the one
// loaded longest ago (the earlier on a tie), else null.
PylFormatCacheEntry* entryToFill(PylFormatCache& cache, PylStamp now) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  PylFormatCacheEntry* free = nullptr;
  PylFormatCacheEntry* oldest = nullptr;
  PylStamp oldestAge{};
  for (uint32_t i = 0; i < cache.entryCount; ++i) {
    PylFormatCacheEntry& entry = cache.table[i];
    if (entry.inUse) {
      const PylStamp loadedAge = stampAge(entry.loaded, now);
      if (ageExceeds(stampAge(entry.lastUse, now), cache.retention)) {
        PYL_TRACE_NOTE("Discarding idle format [%s]", entry.formatName);
        clearEntry(entry);
      } else if (ageExceeds(loadedAge, cache.expiry)) {
        PYL_TRACE_NOTE("Format [%s] expired", entry.formatName);
        clearEntry(entry);
      } else if (!oldest || ageExceeds(loadedAge, oldestAge)) {
        oldest = &entry;
        oldestAge = loadedAge;
      }
    }
    if (!entry.inUse && !free) free = &entry;
  }
  return free ? free : oldest;
}

}  // namespace

PylStamp stampAge(PylStamp stamp, PylStamp now) {
  if (isUnset(now) || isUnset(stamp) || isAfter(stamp, now)) return kNever;
  PylStamp age{now.seconds - stamp.seconds, now.millis};
  if (now.millis < stamp.millis) {
    --age.seconds;
    age.millis += 1000;
  }
  age.millis -= stamp.millis;
  return age;
}

bool ageExceeds(PylStamp age, PylStamp limit) {
  return age.seconds > limit.seconds || (age.seconds == limit.seconds && age.millis > limit.millis);
}

PylStamp connectionNow(const PylConnection& connection) {
  return {static_cast<uint32_t>(connection.timeSeconds), connection.timeMillis};
}

void configureFormatCache(PylFormatCache& cache, uint32_t entries, uint32_t retainMinutes) {
  const uint32_t minutes =
      std::clamp(retainMinutes, PYL_FORMAT_CACHE_MIN_RETAIN_MINUTES, kMaxRetainMinutes);
  cache.entryCount = std::max(entries, PYL_FORMAT_CACHE_MIN_ENTRIES);
  cache.retention = {minutes * 60, 0};
  cache.expiry = {minutes * 180, 0};
}

}  // namespace pyl

using namespace pyl;

int32_t pylCacheMsgEnable(HPYL handle) {
  PYL_CORE_FUNCTION(fid::CacheMsgEnable, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  PylFormatCache& cache = connection->directory.formatCache;
  if (cache.table) PYL_RETURN(1);
  if (cache.entryCount == 0) configureFormatCache(cache, 0, 0);
  const uint64_t size = uint64_t{cache.entryCount} * sizeof(PylFormatCacheEntry);
  if (size > UINT32_MAX) {
    PYL_RECORD_CORE_ERROR(PYLRC_CACHE_FAILURE, 2, PYLETYPE_ERROR, "Msg cache size too large");
    PYL_RETURN(0);
  }
  void* table = nullptr;
  if (!pylBufferAlloc(handle, PYL_BLOCK_CONTEXT, static_cast<uint32_t>(size), &table))
    PYL_RETURN(0);
  cache.table = static_cast<PylFormatCacheEntry*>(table);
  PYL_RETURN(1);
}

void pylCacheMsgDisable(HPYL handle) {
  PYL_CORE_FUNCTION(fid::CacheMsgDisable, "hPyl=%X", handle);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !connection->directory.formatCache.table) return;
  pylBufferRelease(handle, connection->directory.formatCache.table);
  connection->directory.formatCache.table = nullptr;
}

int32_t pylCacheMsgAdd(HPYL handle, const char* searchName, PylFormatCacheEntry** entry,
                       const char* target, uint32_t checkOutputList) {
  PYL_CORE_FUNCTION(fid::CacheMsgAdd, "hPyl=%X format=%s", handle, searchName);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !connection->directory.formatCache.table) PYL_RETURN(0);
  PylFormatCache& cache = connection->directory.formatCache;
  const PylStamp now = connectionNow(*connection);
  PylFormatCacheEntry* chosen = entryToFill(cache, now);
  if (!chosen) {
    PYL_RECORD_CORE_ERROR(PYLRC_CACHE_FAILURE, 1, PYLETYPE_ERROR, "Internal msg cache error");
    PYL_RETURN(0);
  }
  clearEntry(*chosen);
  if (!pylMsgFormatLookUp(handle, searchName, &chosen->details, target, checkOutputList))
    PYL_RETURN(0);
  chosen->loaded = now;
  copyField(chosen->formatName, searchName);
  chosen->inUse = 1;
  *entry = chosen;
  PYL_RETURN(1);
}

int32_t pylCacheGetMsgDtl(HPYL handle, const char* format, PYLMSGFMTDTL* details,
                          const char* target, uint32_t checkOutputList) {
  PYL_CORE_FUNCTION(fid::CacheGetMsgDtl, "hPyl=%X format=%s", handle, format);
  char name[PYL_NAME_FIELD];
  copyTrimmedName(name, sizeof name, format);
  PylConnection* connection = resolveConnection(handle);
  // A connection without a table asks the directory every time.
  if (!connection || !connection->directory.formatCache.table)
    PYL_RETURN(pylMsgFormatLookUp(handle, name, details, target, checkOutputList));

  PylFormatCache& cache = connection->directory.formatCache;
  const PylStamp now = connectionNow(*connection);
  PylFormatCacheEntry* entry = findEntry(cache, name);
  if (entry && checkOutputList) {
    PYL_TRACE_NOTE("Format [%s] refused: output list to be checked", entry->formatName);
    clearEntry(*entry);
    entry = nullptr;
  } else if (entry && ageExceeds(stampAge(entry->loaded, now), cache.expiry)) {
    PYL_TRACE_NOTE("Format [%s] expired", entry->formatName);
    clearEntry(*entry);
    entry = nullptr;
  }
  if (!entry && !pylCacheMsgAdd(handle, name, &entry, target, checkOutputList)) PYL_RETURN(0);
  entry->lastUse = now;
  std::memcpy(details, &entry->details, sizeof *details);
  PYL_RETURN(1);
}
