// Reading a received end-to-end trailer into the theme: its numbers,
// strings and components, then its detail with this hop's event added.
#include <cstring>
#include <string_view>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "ete/ete_event.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "ete/ete_wire.h"
#include "ete/trailer_header_memo.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

enum Reason : uint32_t {
  kCorrupt = 1,
  kServerComponent = 2,
  kRouteComponent = 3,
  kVersion2 = 4,
};

int32_t invalid(uint32_t reason, int32_t position, const char* text) {
  PYL_RECORD_ERROR(PYLRC_INVALID_TRAILER, PYLOPTYPE_PYL, reason, position, PYLETYPE_ERROR, text);
  return 0;
}

// The strings and components of a received trailer, with every length
// checked against the bytes there.
struct ReceivedLayout {
  std::string_view catcher, tag, originElement, msgText;
  uint32_t componentsAt = 0;
  uint32_t detailLength = 0;
};

bool planReceived(const char* trailer, uint32_t length, const TrailerHeader& h,
                  ReceivedLayout& layout) {
  const uint32_t minimumHeader = h.version >= 2 ? kHeaderV2 : kHeaderV1;
  const uint32_t strings[] = {h.catcherLength, h.tagLength, h.originElementLength, h.msgTextLength};
  uint64_t stringsEnd = h.headerLength;
  for (uint32_t stringLength : strings) {
    if (stringLength > kMaxName) return false;
    stringsEnd += stringLength;
  }
  if (h.headerLength < minimumHeader || h.totalLength > length || h.fixedLength > h.totalLength ||
      stringsEnd > h.fixedLength)
    return false;
  const uint32_t componentsAt =
      h.version >= 2 ? h.componentOffset : static_cast<uint32_t>(stringsEnd);
  if (componentsAt < stringsEnd || componentsAt > h.fixedLength) return false;
  // The event count is not checked against the detail: in a long flow
  // every hop counts its event, also when it no longer fits the trailer.
  const uint32_t detailLength = h.totalLength - h.fixedLength;
  const char* at = trailer + h.headerLength;
  auto take = [&at](uint32_t size) {
    std::string_view text(at, size);
    at += size;
    return text;
  };
  layout.catcher = take(h.catcherLength);
  layout.tag = take(h.tagLength);
  layout.originElement = take(h.originElementLength);
  layout.msgText = take(h.msgTextLength);
  layout.componentsAt = componentsAt;
  layout.detailLength = detailLength;
  return true;
}

// Reads the components one after another, never past the fixed part.
class ComponentReader {
 public:
  ComponentReader(const char* trailer, uint32_t at, uint32_t end)
      : trailer_(trailer), at_(at), end_(end) {}
  bool next(char (&field)[PYL_NAME_FIELD]) {
    uint32_t length = 0;
    if (!readHexAt(trailer_, end_, at_, kComponentPrefix, length) || length > kMaxName ||
        length > end_ - at_ - kComponentPrefix)
      return false;
    copyText(field, std::string_view(trailer_ + at_ + kComponentPrefix, length));
    at_ += kComponentPrefix + length;
    return true;
  }

 private:
  const char* trailer_;
  uint32_t at_;
  uint32_t end_;
};

const char* ownComponent(int32_t elementType) {
  if (elementType == PYL_ELEMENT_BRIDGE) return PYL_BRIDGE_COMPONENT;
  if (elementType == PYL_ELEMENT_CLIENT) return PYL_CLIENT_COMPONENT;
  return "";
}

int32_t readComponents(const PylConnection& connection, PylTheme& theme, PYLWFLOW_5* workflow,
                       ComponentReader& reader) {
  PYL_TRACE_FUNCTION("workflow=%p", static_cast<void*>(workflow));
  std::strcpy(theme.ete.componentName, ownComponent(connection.elementType));
  if (connection.elementType == PYL_ELEMENT_CLIENT ||
      !(theme.ete.flags & (PYLETE_METHOD2 | PYLTHEME_ETE_REPORT)))
    return 1;
  if (connection.elementType == PYL_ELEMENT_SERVER && !reader.next(theme.ete.componentName))
    return invalid(kServerComponent, 4, "Missing component length in ete trailer");
  for (uint32_t i = 0; workflow && i < workflow->RouteCount; ++i) {
    PYLWROUTE_4& route = *pylWorkflowRoute(workflow, i);
    if (route.Type != PYL_APPTYPE_SERVER) continue;
    if (!reader.next(route.TargetComponent)) {
      PYL_TRACE_ERROR("Failure on Route - [%x]", i);
      return invalid(kRouteComponent, 5, "Missing component length on ete trailer");
    }
  }
  return 1;
}

uint32_t callType() {
  const PylThreadContext* context = pylContextAccess();
  return context ? context->callType : 0;
}

}  // namespace
}  // namespace pyl::ete

using namespace pyl;

int32_t pylEteProcessTrailer(HPYL handle, const PylEteRequest* request, PYLMSG* message) {
  PYL_CORE_FUNCTION(fid::EteProcessTrailer, "hPyl=%X length=%u", handle,
                    request ? request->trailerLength : 0);
  PylConnection* connection = resolveConnection(handle);
  PylTheme* theme = request ? handleBlock<PylTheme>(request->theme, PYL_THEME_SIGNATURE) : nullptr;
  if (!connection || !theme || !request->trailer)
    PYL_RETURN(ete::invalid(ete::kCorrupt, 1, "Corrupt or Invalid ete trailer"));
  const char* trailer = request->trailer;
  ete::TrailerHeader header;
  switch (ete::readKeptTrailerHeader(connection->ete, trailer, request->trailerLength, header)) {
    case ete::HeaderFault::Version1Field:
      PYL_RETURN(ete::invalid(ete::kCorrupt, 2, "Corrupt or Invalid ete trailer"));
    case ete::HeaderFault::Version2Field:
      PYL_RETURN(ete::invalid(ete::kVersion2, 3, "Invalid ete trailer (v2 and above)"));
    case ete::HeaderFault::None:
      break;
  }
  ete::ReceivedLayout layout;
  if (!ete::planReceived(trailer, request->trailerLength, header, layout))
    PYL_RETURN(ete::invalid(ete::kCorrupt, 2, "Corrupt or Invalid ete trailer"));

  PylEteInfo& info = theme->ete;
  info.originId = header.originId;
  info.originSubId = header.originSubId;
  info.hopNumber = header.hopNumber;
  info.eventCount = header.eventCount;
  info.flags |= header.flags;
  PYL_TRACE_NOTE("EteFlags=%x NumEvents=%x", info.flags, info.eventCount);
  pylEteRecordEvent(handle, theme, request->eventType, request->messageLength, message,
                    connection->exits.details.InputQueue);
  ete::copyText(info.catcherName, layout.catcher);
  ete::copyText(info.tag, layout.tag);
  ete::copyText(info.savedTag, layout.tag);
  ete::copyText(info.originElement, layout.originElement);
  ete::copyText(info.msgText, layout.msgText);
  if (message && message->Version >= PYLMSG_VERSION_3) {
    zeroRecord(message->MsgName);
    ete::put(message->MsgName, layout.msgText);
  }
  if (info.flags & PYLTHEME_ETE_BITS) pylEteSetTag(handle, theme, ete::callType());

  ete::ComponentReader components(trailer, layout.componentsAt, header.fixedLength);
  if (!ete::readComponents(*connection, *theme, request->workflow, components)) PYL_RETURN(0);

  const bool addsEvent =
      (info.flags & PYLETE_METHOD2) || ete::callInProgressIs(PYLCALLTYPE_GETRESPONSE);
  const ete::EventTexts texts = addsEvent
                                    ? ete::currentEventTexts(*connection, *theme, request->workflow)
                                    : ete::EventTexts{};
  uint32_t estimate = addsEvent ? ete::eventRecordLength(texts) : 0;
  if (layout.detailLength + estimate > ete::kTrailerLimit) {
    estimate = 0;
    if (info.eventCount) --info.eventCount;
  }
  const uint32_t needed = layout.detailLength + estimate;
  if (needed && !ete::reserveDetail(handle, *theme, needed)) PYL_RETURN(0);
  if (layout.detailLength)
    std::memcpy(info.data, trailer + header.fixedLength, layout.detailLength);
  info.dataLength = layout.detailLength;
  info.committedLength = layout.detailLength;
  if (estimate) pylEteBuildEvent(handle, request->workflow, theme, &texts);
  PYL_RETURN(1);
}
