// What the directory look-ups and the message-format cache keep in a
// connection.
#pragma once

#include <cstdint>

#include "pyl/pyl_directory_exit.h"

namespace pyl {

// A time stamp of the connection's clock; both words all ones: unset.
struct PylStamp {
  uint32_t seconds;
  uint32_t millis;
};

inline constexpr int PYL_FORMAT_NAME_ROOM = 136;

struct PylFormatCacheEntry {
  uint32_t inUse;
  PylStamp loaded;
  PylStamp lastUse;
  char formatName[PYL_FORMAT_NAME_ROOM];
  PYLMSGFMTDTL details;
};

struct PylFormatCache {
  uint32_t entryCount;
  PylStamp retention;          // idle entries are discarded after it
  PylStamp expiry;             // entries are reloaded after it
  PylFormatCacheEntry* table;  // thread memory; null while disabled
};

struct PylDirectoryState {
  PylFormatCache formatCache;
  PYLSUBNETDTL subnet;  // from the initialisation-record look-up
};

}  // namespace pyl
