// Event-log entries of the connector programs: one line under the
// connector's name with the event id and the message text, as an event
// viewer would show it.
#include <cstdio>

#include "message_format.h"
#include "oslayer/event_log.h"
#include "xcpt_table.h"
#include "yixerf/yixerf.h"

namespace {

constexpr uint32_t kEventTextSize = 2048;

// The event's inserts are the leading ones that are set; as with an event
// viewer, a text that names more shows their markers.
void writeEvent(uint32_t eventId, const yixXcptDesc* record, const char* const given[4],
                const char* source) {
  const char* inserts[4] = {};
  for (int i = 0; i < 4 && given[i]; ++i) inserts[i] = given[i];
  char text[kEventTextSize];
  int head = std::snprintf(text, sizeof text, "0x%08X ", eventId);
  yixerf::expandText(record->Text, inserts, yixerf::NullInsert::kKeepMarker, text + head,
                     kEventTextSize - static_cast<uint32_t>(head));
  osl::writeEventLog(source, static_cast<int32_t>(eventId >> 30), text);
}

}  // namespace

void yixReportEvent(uint32_t eventId, const yixXcptDesc* customerTable, const char* insert1,
                    const char* insert2, const char* insert3, const char* insert4,
                    const char* source, char* buffer, uint32_t length) {
  const char* inserts[4] = {insert1, insert2, insert3, insert4};
  const yixXcptDesc* record = yixerf::describingRecord(eventId, customerTable);
  // An event source that cannot be named is not opened.
  if (source && *source) writeEvent(eventId, record, inserts, source);
  if (length != 0) yixFormatError(record->Text, insert1, insert2, insert3, insert4, buffer, length);
}
