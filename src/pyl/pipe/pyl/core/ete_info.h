// End-to-end state: the theme's end-to-end block (the record its theme
// query hands out whole) and the current event each connection keeps.
#pragma once

#include <cstdint>

#include "pyl/pyl_ete_exit.h"
#include "pyl/pyl_service.h"

namespace pyl {

// End-to-end flags of a theme.
inline constexpr uint32_t PYLETE_METHOD1 = 0x01;  // events at origin and arrival only
inline constexpr uint32_t PYLETE_METHOD2 = 0x02;  // an event at every hop
inline constexpr uint32_t PYLETE_METHODS = 0x03;
inline constexpr uint32_t PYLTHEME_ETE_REPORT = 0x10;   // in-flight reporting
inline constexpr uint32_t PYLTHEME_PERFORMANCE = 0x20;  // performance reporting
inline constexpr uint32_t PYLTHEME_ETE_BITS = 0x13;     // any of these: tracking is active

// The 1544-byte end-to-end block of a theme.
struct PylEteInfo {
  uint32_t flags;  // PYLETE_..., PYLTHEME_...
  uint32_t hopNumber;
  uint32_t eventCount;
  uint32_t dataLength;       // valid bytes of the detail, a tentative event included
  uint32_t committedLength;  // bytes of the detail later events keep
  uint32_t dataCapacity;
  void* data;  // the detail (event records), a thread block the theme owns
  uint32_t firstSampleSet;
  PYLETEPERFSAMPLE firstSample;
  char serviceName[PYL_NAME_FIELD];
  char componentName[PYL_NAME_FIELD];
  char catcherName[PYL_NAME_FIELD];
  char tag[PYL_NAME_FIELD];
  char savedTag[PYL_NAME_FIELD];
  uint32_t originId;
  uint32_t originSubId;
  char originElement[PYL_NAME_FIELD];
  char msgText[PYL_NAME_FIELD];
  uint32_t tagValue;
};
inline constexpr uint32_t PYLETE_BLOCK_SIZE = 1544;
static_assert(sizeof(PylEteInfo) == PYLETE_BLOCK_SIZE);

// The current end-to-end event of a connection.
struct PylEteEvent {
  int32_t type;
  uint32_t hopNumber;  // the theme's hop number before this event
  uint32_t msgLength;
  int32_t formatNumber;  // -1: the format is given by name
  char queueName[PYL_NAME_FIELD];
  char formatName[PYL_NAME_FIELD];
};

// A record block a connection keeps for one kind of report
// (ete/report_record.h): memory of the connection's own
// (core/ete_kept_records.h), freed with its blocks.
struct PylEteKeptRecord {
  void* data;
  uint32_t size;
  uint32_t inUse;  // a report holds it
};
inline constexpr uint32_t PYLETE_KEPT_RECORDS = 6;

// An event record the connection built or read: its header's bytes, its
// numbers and its texts' lengths (ete/built_events.h), so that a record
// whose header differs from it at most in the time is read without parsing
// it and written without writing its header anew.
inline constexpr uint32_t PYLETE_EVENT_HEADER = 100;
inline constexpr uint32_t PYLETE_EVENT_TEXTS = 8;    // element to operation, the node's rest third
inline constexpr uint32_t PYLETE_ENTRY_TEXTS = 512;  // texts of a record whose entry is kept
struct PylEteBuiltEvent {
  char header[PYLETE_EVENT_HEADER];
  uint32_t length;  // 0: none
  int32_t type;     // as the header holds it, in four digits
  uint32_t msgLength;
  int32_t formatNumber;
  uint32_t nodeLength;
  uint32_t textLength[PYLETE_EVENT_TEXTS];  // one after another behind the header
  // The accumulated entry last filled from a record of this header, and the
  // record's bytes behind its header it was filled from (ete/ete_detail.cpp).
  uint32_t entryKept;
  uint32_t entryTextsLength;
  char entryTexts[PYLETE_ENTRY_TEXTS];
  PYLETEACCUMENTRY entry;
};
// A request's and its response's, and the two of a server between them.
inline constexpr uint32_t PYLETE_BUILT_EVENTS = 4;

// The last end-to-end trailer header a connection wrote or read: its bytes
// and the numbers they hold (ete/trailer_header_memo.h).
inline constexpr uint32_t PYLETE_TRAILER_HEADER = 76;
inline constexpr uint32_t PYLETE_TRAILER_FIELDS = 16;
struct PylEteHeaderMemo {
  uint32_t length;  // bytes of the header; 0: none
  uint32_t code;    // the code of the bytes' digits
  char bytes[PYLETE_TRAILER_HEADER];
  uint32_t fields[PYLETE_TRAILER_FIELDS];
};

// The bytes of an end-to-end trailer a connection last translated between
// the local code and EBCDIC, and what they gave (trailers/trailer_code.h):
// its next trailer is the same but for its times.
inline constexpr uint32_t PYLETE_CODE_MEMO = 512;
struct PylEteCodeMemo {
  uint32_t length;  // bytes of in and out that hold a translation
  unsigned char in[PYLETE_CODE_MEMO];
  unsigned char out[PYLETE_CODE_MEMO];
};

// What a connection keeps for end-to-end tracking besides its event time,
// its status record (the service-manager control record) and the origin
// words its system-management exit returned.
struct PylEteConnection {
  PylEteEvent event;
  uint32_t peeked;   // the last get only browsed
  uint32_t closing;  // the theme of the call is being closed
  uint32_t eteWord;  // travels with a theme's end-to-end information
  PylEteKeptRecord kept[PYLETE_KEPT_RECORDS];
  // The detail block of a released theme, kept for the next theme's
  // (core/ete_spare_detail.h); its first spareDetailUsed bytes may hold the
  // released theme's events, the rest are zeros.
  void* spareDetail;
  uint32_t spareDetailUsed;
  PylEteBuiltEvent built[PYLETE_BUILT_EVENTS];
  uint32_t builtNext;  // the slot the next remembered event takes
  PylEteHeaderMemo sentHeader;
  PylEteHeaderMemo readHeader;
  // Made at the first translation, freed with the kept records.
  PylEteCodeMemo* sentCode;  // the detail sent, into EBCDIC
  PylEteCodeMemo* readCode;  // the trailer received, out of EBCDIC
};

}  // namespace pyl
