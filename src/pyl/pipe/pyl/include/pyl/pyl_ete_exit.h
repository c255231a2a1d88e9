// The records the messaging core hands to system-management exits (exit
// type 4) when it reports end-to-end events, accumulated end-to-end data,
// performance samples and alerts, and when it asks for the end-to-end
// status, for termination and for a theme's tag. Exit libraries are built
// separately: every record is a plain structure with natural alignment and
// its size is part of the interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_service.h"

inline constexpr int PYLETE_THEME_ID = 24;
inline constexpr int PYLETE_NODE_NAME = 64;

// Function slots of a system-management exit (an exit of interface level 3
// has slots 0 to 6 only).
enum : uint32_t {
  PYLSMSLOT_ACCUMULATED = 2,
  PYLSMSLOT_IN_FLIGHT = 3,
  PYLSMSLOT_ALERT = 4,
  PYLSMSLOT_STATUS = 5,
  PYLSMSLOT_PERFORMANCE = 6,
  PYLSMSLOT_TERMINATION = 7,
  PYLSMSLOT_TAG = 8,
};

// In-flight record (slot 3): version 4 for levels 5 and 6, 3 for level 4,
// 2 for level 3.
struct PYLETEINFLIGHT {
  uint32_t Version;
  uint8_t ThemeId[PYLETE_THEME_ID];
  int32_t EventType;
  uint32_t HopNumber;
  int32_t EventSeconds;
  uint32_t EventMillis;
  uint32_t MsgLength;
  int32_t MsgFormat;
  char ServiceName[PYL_NAME_FIELD];
  char ComponentName[PYL_NAME_FIELD];
  char QueueName[PYL_NAME_FIELD];
  char CatcherName[PYL_NAME_FIELD];
  char Tag[PYL_NAME_FIELD];
  char MsgFormatName[PYL_NAME_FIELD];
  uint32_t OriginId;
  uint32_t OriginSubId;
  char OriginElement[PYL_NAME_FIELD];
  char MsgText[PYL_NAME_FIELD];
  char BusinessService[PYL_NAME_FIELD];
  char BusinessFlow[PYL_NAME_FIELD];
  char OperationName[PYL_NAME_FIELD];
  uint32_t TagValue;
};
static_assert(sizeof(PYLETEINFLIGHT) == 1532);

// One event of the accumulated record. Level 3 exits get entries of 484
// bytes (up to MsgFormatName), level 4 of 624 (up to Tag), levels 5 and 6
// the whole 1020.
struct PYLETEACCUMENTRY {
  int32_t EventType;
  int32_t EventSeconds;
  uint32_t EventMillis;
  uint32_t MsgLength;
  int32_t MsgFormat;
  char NodeName[PYLETE_NODE_NAME];
  char ComponentName[PYL_NAME_FIELD];
  char ElementName[PYL_NAME_FIELD];
  char MsgFormatName[PYL_NAME_FIELD];
  uint32_t EnvironmentType;
  char Tag[PYL_NAME_FIELD];
  char BusinessService[PYL_NAME_FIELD];
  char BusinessFlow[PYL_NAME_FIELD];
  char OperationName[PYL_NAME_FIELD];
};
static_assert(sizeof(PYLETEACCUMENTRY) == 1020);
inline constexpr size_t PYLETEACCUMENTRY_3_SIZE = offsetof(PYLETEACCUMENTRY, EnvironmentType);
inline constexpr size_t PYLETEACCUMENTRY_4_SIZE = 624;
static_assert(PYLETEACCUMENTRY_3_SIZE == 484);

// Accumulated record (slot 2): the header and NumEntries entries back to
// back, each of the size of the exit's level. Version 5 for levels 5 and
// 6, 4 for level 4, 3 for level 3.
struct PYLETEACCUM {
  uint32_t Version;
  uint8_t ThemeId[PYLETE_THEME_ID];
  uint32_t Method;  // the theme's end-to-end flags & 3
  uint32_t NumEntries;
  char ServiceName[PYL_NAME_FIELD];
};
static_assert(sizeof(PYLETEACCUM) == 172);

// A performance sample as levels 5 and 6 see it.
struct PYLETEPERFSAMPLE {
  uint32_t CallType;
  uint32_t MsgKind;  // 1 is reported as 2 for the put of a response
  int32_t EventSeconds;
  uint32_t EventMillis;
  int32_t MsgFormat;
  uint32_t MsgLength;
  uint32_t TotalLength;  // bytes the transport carried
  char MsgFormatName[PYL_NAME_FIELD];
  char MsgText[PYL_NAME_FIELD];
  char BusinessService[PYL_NAME_FIELD];
  char BusinessFlow[PYL_NAME_FIELD];
};
static_assert(sizeof(PYLETEPERFSAMPLE) == 560);

// Level 4: the sample without the business names.
struct PYLETEPERFSAMPLE_3 {
  uint32_t CallType;
  uint32_t MsgKind;
  int32_t EventSeconds;
  uint32_t EventMillis;
  int32_t MsgFormat;
  uint32_t MsgLength;
  uint32_t TotalLength;
  char MsgFormatName[PYL_NAME_FIELD];
  char MsgText[PYL_NAME_FIELD];
};
static_assert(sizeof(PYLETEPERFSAMPLE_3) == 296);

// Level 3: the seven numbers and the format name.
struct PYLETEPERFSAMPLE_2 {
  uint32_t CallType;
  uint32_t MsgKind;
  int32_t EventSeconds;
  uint32_t EventMillis;
  int32_t MsgFormat;
  uint32_t MsgLength;
  uint32_t TotalLength;
  char MsgFormatName[PYL_NAME_FIELD];
};
static_assert(sizeof(PYLETEPERFSAMPLE_2) == 164);

struct PYLETEPERFHEADER {
  uint32_t Version;
  uint8_t ThemeId[PYLETE_THEME_ID];
  uint32_t NumSamples;
  char ServiceName[PYL_NAME_FIELD];
};

// Performance records (slot 6): version 4 for levels 5 and 6 (one sample),
// 3 for level 4 (one sample), 2 for level 3 (one or two samples, 332 + 164
// x NumSamples bytes; the theme's first sample comes first).
struct PYLETEPERF {
  PYLETEPERFHEADER Header;
  PYLETEPERFSAMPLE Samples[2];
};
struct PYLETEPERF_3 {
  PYLETEPERFHEADER Header;
  PYLETEPERFSAMPLE_3 Samples[1];
};
struct PYLETEPERF_2 {
  PYLETEPERFHEADER Header;
  PYLETEPERFSAMPLE_2 Samples[1];  // NumSamples entries follow
};
static_assert(offsetof(PYLETEPERF, Samples) == 168);
static_assert(sizeof(PYLETEPERF) == 1288);
static_assert(sizeof(PYLETEPERF_3) == 464);
static_assert(sizeof(PYLETEPERF_2) == 332);

// Status record (slot 5): the connection's service-manager control record,
// whose first 312 bytes are the status the exit fills (version 3; a level 3
// exit sees version 2).
using PYLETESTATUS = PYLSMCTRL_3;
inline constexpr size_t PYLETESTATUS_SIZE = PYLSMCTRL_2_SIZE;

// Tag record (slot 8).
inline constexpr uint32_t PYLETETAG_PEEKED = 0x1;   // the get only browsed
inline constexpr uint32_t PYLETETAG_CLOSING = 0x2;  // the theme is being closed
struct PYLETETAG {
  uint32_t Version;  // 1
  uint32_t Flags;    // PYLETETAG_...
  uint32_t CallType;
  char Tag[PYL_NAME_FIELD];
  uint32_t TagValue;
};
static_assert(sizeof(PYLETETAG) == 152);

// Signatures of the slots; each returns nonzero to let the walk go on to
// the next exit.
using PYLSMACCUMFUNC = int32_t (*)(PYLXCTL* ctl, PYLETEACCUM* record);
using PYLSMINFLIGHTFUNC = int32_t (*)(PYLXCTL* ctl, PYLETEINFLIGHT* record, void* workflow);
using PYLSMALERTFUNC = int32_t (*)(PYLXCTL* ctl, const void* alert);
using PYLSMSTATUSFUNC = int32_t (*)(PYLXCTL* ctl, PYLETESTATUS* status);
using PYLSMPERFFUNC = int32_t (*)(PYLXCTL* ctl, void* record);
using PYLSMTERMFUNC = int32_t (*)(PYLXCTL* ctl, uint32_t* terminate);
using PYLSMTAGFUNC = int32_t (*)(PYLXCTL* ctl, PYLETETAG* record);
