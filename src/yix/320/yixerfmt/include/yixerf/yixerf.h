// The connector family's error and event reporter: the message table with
// the action words of each event, the map from messaging return codes to
// event ids, message formatting, event-log entries and error reports
// through the messaging core's error-action exits.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"
#include "yixerf_export.h"

// Event id layout: severity in bits 31-30, the plug-in (customer) bit 29,
// the message number in the low 16 bits.
inline constexpr uint32_t YIX_CUSTOMER_BIT = 0x20000000;
inline constexpr uint32_t YIX_END_OF_TABLE = 0xFFFFFFFF;
inline constexpr int YIX_ACTION_COLUMNS = 5;

// Action bits of a description's columns that the error-action exit tests.
inline constexpr uint32_t YIX_ACTION_LOG = 0x1;
inline constexpr uint32_t YIX_ACTION_ALERT = 0x4;
inline constexpr uint32_t YIX_ACTION_EMS = 0x40;
inline constexpr uint32_t YIX_ACTION_NONE = 0x1000;

// One exception description; a table ends with a record whose id and
// action words are all YIX_END_OF_TABLE.
struct yixXcptDesc {
  uint32_t EventId;
  uint32_t Actions[YIX_ACTION_COLUMNS];  // by call type: put request, put response,
                                         // get, get with disallowed bit 8, framework
  const char* Text;                      // inserts %1 to %4, no line end
};

// A table's header: its version text and its first record.
struct yixXcptTable {
  const char* Version;  // "0320"
  const yixXcptDesc* First;
};

// The record a report hands the error-action exit as the exception's user
// data. It never leaves the process, so its pointers are native and the
// exit checks the user-data length against sizeof(YIXEARDATA).
struct YIXEARDATA {
  const char* ConnectorName;  // event source and report-header name
  uint32_t CallType;          // used when the exception carries none
  uint32_t Reserved1;
  uint32_t ErrorIdLength;
  const void* ErrorId;  // a repeat of the same id and result is suppressed
  const yixXcptDesc* CustomerTable;
  const char* Inserts[4];
  uint32_t Suppress;         // non-zero: no action at all
  const char* StorageQueue;  // may be null or empty
  uint32_t Alert;            // the alert action only when non-zero
  uint32_t Reserved2;
  uint32_t TextBufferLength;  // in: room; out: characters copied when all fitted
  char* TextBuffer;           // may be null
  const char* EmsService;     // empty: the default exception-message service
};

// A string-data message of the given bytes (caller-owned), its other
// fields as the put profile says; what a report or a storage-queue put of
// a text carries.
inline PYLMSG yixStringMessage(void* data, uint32_t length) {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Feedback = PYL_FROM_PROFILE;
  message.Expiry = message.CodePage = message.Encoding = PYL_FROM_PROFILE;
  message.Format = PYLFMT_STRING;
  message.MsgBuffer.pBuffer = data;
  message.MsgBuffer.BufLen = length;
  message.MsgLen = static_cast<int32_t>(length);
  return message;
}

extern "C" {

// The connector event id of a messaging return code; 0 when none.
YIXERF_EXPORT uint32_t yixMapErrorCode(uint32_t returnCode);

// Looks an id up: ids with the customer bit in the records *desc points
// to, the others in the framework table. 1 and *desc set to the record, or
// 0 with *desc unchanged.
YIXERF_EXPORT int32_t yixFindXcptDesc(uint32_t eventId, const yixXcptDesc** desc);

// Expands template into buffer (length bytes): "%1" to "%4" by the inserts
// (null: "(null)") when they fit, "%%" as "%". Always terminated.
YIXERF_EXPORT void yixFormatError(const char* text, const char* insert1, const char* insert2,
                                  const char* insert3, const char* insert4, char* buffer,
                                  uint32_t length);

// Header flags: 1 date, time and severity; 4 the name in brackets.
inline constexpr uint32_t YIX_HEADER_TIME = 0x1;
inline constexpr uint32_t YIX_HEADER_NAME = 0x4;
YIXERF_EXPORT void yixFormatHeader(const yixXcptDesc* desc, uint32_t flags, const char* name,
                                   char* buffer, uint32_t length);

// Writes the event under source and, when length is not 0, its text into
// buffer.
YIXERF_EXPORT void yixReportEvent(uint32_t eventId, const yixXcptDesc* customerTable,
                                  const char* insert1, const char* insert2, const char* insert3,
                                  const char* insert4, const char* source, char* buffer,
                                  uint32_t length);

// Reports through pylReportError: 0 done, -1 not every action completed,
// -3 the report call failed. Without a connector name nothing happens (0).
YIXERF_EXPORT int32_t yixReportVelaError(HPYL handle, PYLSYNC* sync, PYLMSG* message, HTHEME* theme,
                                         const void* errorId, uint32_t errorIdLength,
                                         const char* storageQueue, const char* connectorName,
                                         const char* insert1, const char* insert2,
                                         const char* insert3, const char* insert4,
                                         uint32_t suppress, uint32_t alert, char* buffer,
                                         uint32_t length);
YIXERF_EXPORT int32_t yixReportConnectorError(
    HPYL handle, PYLSYNC* sync, PYLMSG* message, HTHEME* theme, const void* errorId,
    uint32_t errorIdLength, const char* storageQueue, const char* connectorName,
    const yixXcptDesc* customerTable, const char* insert1, const char* insert2, const char* insert3,
    const char* insert4, const char* emsService, uint32_t alert, uint32_t callType,
    uint32_t returnCode, char* buffer, uint32_t length);

}  // extern "C"
