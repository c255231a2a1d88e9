// What the directory look-ups and the message-format cache keep in a
// connection.
#pragma once

#include <cstdint>

#include "pyl/pyl_directory_exit.h"
#include "pyl/pyl_profiles.h"
#include "pyl/pyl_records.h"
#include "pyl/pyl_workflow.h"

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

// What a kept directory answer depended on.
struct PylKeptStamp {
  uint32_t modCount;     // the answering exit's count at the look-up
  uint64_t changes;      // the process's item changes at the look-up
  const void* exitNode;  // the exit that answered both
  PylStamp loaded;       // kept no longer than a format's details
};

// The last put profile the directory gave, with what it depended on: a put
// profile is looked up on every put.
struct PylPutProfileCache {
  uint32_t filled;
  PylKeptStamp stamp;
  char name[PYL_TEXT_FIELD + 1];
  PYLPUTPROFILE profile;  // as the exit filled it over the preset record
};

// The last service workflow the directory gave a request: every request of
// a client has a theme (and so a workflow cache) of its own.
struct PylServiceWorkflowCache {
  PYLWFLOW_5* workflow;  // a block of the thread; null while none is kept
  PylKeptStamp stamp;
  uint32_t replyFlag;
  uint32_t options;  // of the service record
  uint32_t eteStyle;
  uint32_t inFlightStyle;
  char name[PYL_TEXT_FIELD];
};

// An answer to whether a format needs transforming for a route.
struct PylTransformAnswer {
  uint32_t filled;
  PylKeptStamp stamp;
  int32_t needed;
  uint32_t formatLength;
  char format[PYL_TEXT_FIELD];
  PYLWROUTE_4 route;  // the first route of the workflow asked about
};

// Room for the answers of this many routes: a server asks it for every
// response, and the responses of one thread go to the reply queues of
// every client that shares its request queue.
inline constexpr uint32_t PYL_KEPT_TRANSFORM_ANSWERS = 8;

// The connection's last answers, one a route and format; a new one takes
// the place kept longest.
struct PylTransformAnswerCache {
  PylTransformAnswer answers[PYL_KEPT_TRANSFORM_ANSWERS];
  uint32_t next;  // the place the next new answer takes
};

// The modification count the stamps of one call read, while a call that
// makes several look-ups keeps it (see CallStampScope).
struct PylCallModCount {
  uint32_t open;    // a call keeps the count it reads
  uint32_t filled;  // the count below was read in this call
  uint32_t modCount;
  uint64_t changes;        // the process's item changes when it was read
  const void* answeredBy;  // the exit that gave it
};

struct PylDirectoryState {
  PylFormatCache formatCache;
  PylCallModCount callModCount;
  PylPutProfileCache putProfile;
  PylServiceWorkflowCache serviceWorkflow;
  PylTransformAnswerCache transformAnswer;
  PYLSUBNETDTL subnet;  // from the initialisation-record look-up
};

}  // namespace pyl
