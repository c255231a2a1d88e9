// The accumulated record of a theme: its detail's event records read back,
// each checked against the bytes there, into the entries of an exit level.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/ete_info.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/zero_fill.h"
#include "ete/built_events.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/ete_wire.h"
#include "pyl/pyl_ete_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_block.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr int32_t kLastLevel3Event = 18;

uint32_t accumVersion(uint32_t level) {
  if (level >= 5) return 5;
  return level == 4 ? 4 : 3;
}

const char* faultText(EventFault fault) {
  switch (fault) {
    case EventFault::TagOrEnvironment:
      return "Invalid environment type or tag length in ete trailer";
    case EventFault::BusinessNames:
      return "Invalid Business Service, Flow or Operation Name in ete trailer";
    case EventFault::Lengths:
      return "Inconsistent ete trailer component lengths";
    case EventFault::Header:
      return "Invalid ete event header";
    default:
      return "Invalid EtE record encountered";
  }
}

void fillEntry(const EventView& view, PYLETEACCUMENTRY& entry) {
  zeroFill(&entry, sizeof entry);
  entry.EventType = view.numbers.type;
  entry.EventSeconds = view.numbers.seconds;
  entry.EventMillis = view.numbers.millis;
  entry.MsgLength = view.numbers.msgLength;
  entry.MsgFormat = view.numbers.formatNumber;
  // The header's 16 raw characters, then the rest of the node name.
  std::memcpy(entry.NodeName, view.nodeHead, kNodeHead);
  const size_t rest = std::min(view.nodeRest.size(), sizeof entry.NodeName - kNodeHead);
  std::memcpy(entry.NodeName + kNodeHead, view.nodeRest.data(), rest);
  if (view.texts.nodeLength < sizeof entry.NodeName) entry.NodeName[view.texts.nodeLength] = '\0';
  copyText(entry.ElementName, view.texts.element);
  copyText(entry.ComponentName, view.texts.component);
  copyText(entry.MsgFormatName, view.texts.formatName);
  if (entry.MsgFormat != -1)
    numberedFormatName(entry.MsgFormat, entry.MsgFormatName);
  else if (const int32_t number = formatFromName(entry.MsgFormatName); number != -1)
    entry.MsgFormat = number;
  entry.EnvironmentType = view.environmentType;
  copyText(entry.Tag, view.texts.tag);
  copyText(entry.BusinessService, view.texts.businessService);
  copyText(entry.BusinessFlow, view.texts.businessFlow);
  copyText(entry.OperationName, view.texts.operation);
}

// The record's bytes behind its header, up to its length.
std::string_view textsOf(const char* record, uint32_t length) {
  return std::string_view(record + kEventHeader, length - kEventHeader);
}

// Whether the record of the slot's header has the texts the slot's entry
// was filled from: then only the time differs from that entry.
bool hasKeptEntry(const PylEteBuiltEvent& slot, const char* record) {
  const std::string_view texts = textsOf(record, slot.length);
  return slot.entryKept && slot.entryTextsLength == texts.size() &&
         std::memcmp(slot.entryTexts, texts.data(), texts.size()) == 0;
}

// The slot's entry with the record's time, written at entry (size bytes of
// it).
void writeKeptEntry(const PylEteBuiltEvent& slot, const EventNumbers& numbers, char* entry,
                    size_t size) {
  copyBytes(entry, &slot.entry, size);
  std::memcpy(entry + offsetof(PYLETEACCUMENTRY, EventSeconds), &numbers.seconds,
              sizeof numbers.seconds);
  std::memcpy(entry + offsetof(PYLETEACCUMENTRY, EventMillis), &numbers.millis,
              sizeof numbers.millis);
}

void keepEntry(PylEteBuiltEvent& slot, const char* record, const EventView& view,
               const PYLETEACCUMENTRY& entry) {
  const std::string_view texts = textsOf(record, view.length);
  slot.entryKept = 0;
  if (texts.size() > sizeof slot.entryTexts) return;
  copyBytes(slot.entryTexts, texts.data(), texts.size());
  slot.entryTextsLength = static_cast<uint32_t>(texts.size());
  copyRecord(slot.entry, entry);
  slot.entryKept = 1;
}

// Fills the record's entry (size bytes of it) at at, kept in the slot for
// the next time.
void writeEntry(PylEteBuiltEvent* slot, const char* record, const EventView& view, char* at,
                size_t size) {
  if (size == sizeof(PYLETEACCUMENTRY)) {
    auto& entry = *reinterpret_cast<PYLETEACCUMENTRY*>(at);
    fillEntry(view, entry);
    if (slot) keepEntry(*slot, record, view, entry);
    return;
  }
  // A shorter entry is the full one cut: built aside, not to spill into the
  // next.
  PYLETEACCUMENTRY entry;
  fillEntry(view, entry);
  if (slot) keepEntry(*slot, record, view, entry);
  std::memcpy(at, &entry, size);
}

}  // namespace

size_t accumulatedEntrySize(uint32_t level) {
  if (level >= 5) return sizeof(PYLETEACCUMENTRY);
  return level == 4 ? PYLETEACCUMENTRY_4_SIZE : PYLETEACCUMENTRY_3_SIZE;
}

}  // namespace pyl::ete

using namespace pyl;

int32_t pylEteBuildDetail(HPYL handle, const PylTheme* theme, PYLETEACCUM* record, uint32_t level) {
  PYL_CORE_FUNCTION(fid::EteBuildDetail, "hPyl=%X level=%u", handle, level);
  if (!theme || !record) PYL_RETURN(0);
  const PylEteInfo& ete = theme->ete;
  record->Version = ete::accumVersion(level);
  std::memcpy(record->ThemeId, theme->themeId, sizeof record->ThemeId);
  record->Method = ete.flags & PYLETE_METHODS;
  record->NumEntries = ete.eventCount;
  copyFieldOf(record->ServiceName, ete.serviceName);
  PYL_TRACE_NOTE("Method=%x NumEvents=%x Service=%s", record->Method, record->NumEntries,
                 record->ServiceName);
  const char* detail = static_cast<const char*>(ete.data);
  const uint32_t detailLength = detail ? ete.dataLength : 0;
  if (pylTrace.on() && detail)
    RAS1_Dump(&pylTraceBlock_, __LINE__, detail, detailLength, "EteData");
  // The events of the last requests are known by their header.
  PylConnection* connection = resolveConnection(handle);
  char* entries = reinterpret_cast<char*>(record) + sizeof(PYLETEACCUM);
  const size_t stride = ete::accumulatedEntrySize(level);
  uint32_t offset = 0;
  uint32_t written = 0;
  for (uint32_t i = 0; i < ete.eventCount; ++i) {
    const char* event = detail + offset;
    const uint32_t remaining = detailLength - offset;
    ete::EventNumbers numbers;
    PylEteBuiltEvent* known =
        connection ? ete::findBuiltEvent(connection->ete, event, remaining, numbers) : nullptr;
    // Mostly the entry is the one of the last request but for its time.
    if (known && ete::hasKeptEntry(*known, event)) {
      offset += known->length;
      if (level <= 3 && numbers.type > ete::kLastLevel3Event) {
        --record->NumEntries;
        continue;
      }
      ete::writeKeptEntry(*known, numbers, entries + stride * written++, stride);
      continue;
    }
    // The record read afresh, or by its remembered header.
    ete::EventView view;
    ete::EventFault fault = ete::EventFault::None;
    if (known) {
      ete::viewBuiltEvent(*known, event, numbers, view);
    } else {
      fault = ete::readEventRecord(event, remaining, view);
      if (connection && fault == ete::EventFault::None)
        known = ete::rememberReadEvent(connection->ete, event, view);
    }
    if (fault != ete::EventFault::None) {
      PYL_TRACE_ERROR("Failure on Event - [%x]", i);
      PYL_RECORD_ERROR(PYLRC_INVALID_TRAILER, PYLOPTYPE_PYL, static_cast<uint32_t>(fault),
                       static_cast<int32_t>(fault), PYLETYPE_ERROR, ete::faultText(fault));
      PYL_RETURN(0);
    }
    offset += view.length;
    if (level <= 3 && view.numbers.type > ete::kLastLevel3Event) {
      --record->NumEntries;
      continue;
    }
    ete::writeEntry(known, event, view, entries + stride * written++, stride);
  }
  PYL_RETURN(1);
}
