// Recording the current end-to-end event and writing it into a theme's
// detail.
#include "ete/ete_event.h"

#include <algorithm>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/ete_spare_detail.h"
#include "core/handle_table.h"
#include "core/memory_block.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "ete/built_events.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_trailer.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr uint32_t kDetailRoomStep = 2048;

template <size_t N>
[[gnu::always_inline]] inline std::string_view text(const char (&field)[N]) {
  return std::string_view(field, fieldLength(field, kMaxName));
}

}  // namespace

bool isTentative(int32_t eventType) { return eventType >= 1 && eventType <= 3; }

bool callInProgressIs(uint32_t callType) {
  const PylThreadContext* context = pylContextAccess();
  return context && context->callType == callType;
}

EventTexts currentEventTexts(const PylConnection& connection, const PylTheme& theme,
                             const PYLWFLOW_5* workflow) {
  const PylEteEvent& event = connection.ete.event;
  const auto& node = connection.context->sysConfig.nodeName;
  // Each field written once, none cleared first.
  return EventTexts{
      .element = text(connection.elementName),
      .component = text(theme.ete.componentName),
      .nodeBuffer = node,
      .nodeLength = static_cast<uint32_t>(fieldLength(node, PYL_NODE_NAME_MAX)),
      .formatName = event.formatNumber == -1 ? text(event.formatName) : std::string_view(),
      .tag = text(theme.ete.tag),
      .businessService = workflow ? text(workflow->Service.SourceService) : std::string_view(),
      .businessFlow = workflow ? text(workflow->Service.SourceFlow) : std::string_view(),
      .operation = workflow ? text(workflow->Service.SourceOperation) : std::string_view(),
  };
}

// A detail grows at every hop: its block is made with room to spare, so
// that the next event or a received detail seldom moves it. The capacity
// stays the size asked for.
bool reserveDetail(HPYL handle, PylTheme& theme, uint32_t size) {
  PylEteInfo& ete = theme.ete;
  if (ete.data && ete.dataCapacity >= size) return true;
  if (!ete.data) {
    PylConnection* connection = resolveConnection(handle);
    if (connection && takeSpareDetail(*connection, ete, size)) return true;
  }
  const PylBlockHeader* block = ete.data ? libraryBlock(ete.data) : nullptr;
  if (!block || block->size < size) {
    const uint64_t room =
        (uint64_t{size} + kDetailRoomStep - 1) / kDetailRoomStep * kDetailRoomStep;
    if (!pylBufferRealloc(handle, PYL_BLOCK_CONTEXT,
                          static_cast<uint32_t>(std::min<uint64_t>(room, UINT32_MAX)), &ete.data))
      return false;
  }
  ete.dataCapacity = size;
  return true;
}

char* detailOf(PylTheme& theme) { return static_cast<char*>(theme.ete.data); }

}  // namespace pyl::ete

using namespace pyl;

int32_t pylEtePutEventType(int32_t elementType, int32_t msgType) {
  const bool bridge = elementType == PYL_ELEMENT_BRIDGE;
  if (msgType & 1) return bridge ? 8 : 2;
  if ((msgType & 2) && (msgType & 4)) return bridge ? 16 : 14;
  if (msgType & 2) return bridge ? 9 : 3;
  return bridge ? 7 : 1;
}

void pylEteRecordEvent(HPYL handle, PylTheme* theme, int32_t eventType, uint32_t msgLength,
                       const PYLMSG* message, const char* queueName) {
  PYL_CORE_FUNCTION(fid::EteRecordEvent, "hPyl=%X type=%d length=%u", handle, eventType, msgLength);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !theme) return;
  PylEteInfo& ete = theme->ete;
  if (ete::callInProgressIs(PYLCALLTYPE_PUTREQUEST)) {
    PYL_TRACE_NOTE("Reseting Ete values on PutRequest");
    ete.hopNumber = 0;
    ete.eventCount = 0;
    ete.dataLength = 0;
    ete.committedLength = 0;
  }
  const bool client = connection->elementType == PYL_ELEMENT_CLIENT;
  if (!(ete.flags & (PYLETE_METHOD2 | PYLTHEME_ETE_REPORT)) && !client) return;
  PylEteEvent& event = connection->ete.event;
  event.type = eventType;
  event.msgLength = msgLength;
  event.formatNumber = message ? message->Format : 0;
  event.hopNumber = ete.hopNumber++;
  const bool counted = (ete.flags & PYLETE_METHOD2) || (client && (ete.flags & PYLETE_METHOD1));
  const bool tentativePending = ete.dataLength != ete.committedLength;
  if (counted && (!tentativePending || !ete::isTentative(eventType))) ++ete.eventCount;
  // Names of at most 132 characters, terminated early or filled with blanks.
  if (message)
    copyTrimmedFieldOf(event.formatName, message->FormatName);
  else
    zeroRecord(event.formatName);
  copyTrimmedField(event.queueName, queueName ? queueName : "");
}

void pylEteBuildEvent(HPYL handle, const PYLWFLOW_5* workflow, PylTheme* theme,
                      const ete::EventTexts* given) {
  PYL_CORE_FUNCTION(fid::EteBuildEvent, "hPyl=%X workflow=%p", handle,
                    static_cast<const void*>(workflow));
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !theme) return;
  PylEteInfo& ete = theme->ete;
  const ete::EventTexts texts =
      given ? *given : ete::currentEventTexts(*connection, *theme, workflow);
  const uint32_t length = ete::eventRecordLength(texts);
  // The callers reserved the room; a detail without it is left alone.
  if (!ete.data || uint64_t{ete.committedLength} + length > ete.dataCapacity) return;
  const PylEteEvent& event = connection->ete.event;
  const ete::EventNumbers numbers{event.type, event.msgLength, event.formatNumber,
                                  connection->timeSeconds, connection->timeMillis};
  char* record = ete::detailOf(*theme) + ete.committedLength;
  // The same events come at every request: mostly their header is known.
  if (!ete::writeKnownEvent(connection->ete, record, numbers, texts, length)) {
    ete::writeEventRecord(record, numbers, texts);
    ete::rememberBuiltEvent(connection->ete, record, length, numbers, texts);
  }
  if (pylTrace.on()) RAS1_Dump(&pylTraceBlock_, __LINE__, record, length, "EteEvent");
  ete.dataLength = ete.committedLength + length;
  if (!ete::isTentative(event.type)) ete.committedLength += length;
}
