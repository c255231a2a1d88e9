// Building a theme: a new theme, or a copy of one with one part changed.
// The source is only read; with the close option it is closed once the new
// theme stands, so a failed build leaves it as it was.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "api/api_checks.h"
#include "api/api_ete_events.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_theme_input.h"
#include "checks_profiles/parameter_checks.h"
#include "core/buffer_blocks.h"
#include "core/byte_words.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "directory/directory_lookups.h"
#include "ete/ete_reporting.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kBuildTheme{PYLCALLTYPE_BUILDTHEME, 0, true};
constexpr uint32_t kNeedsSource =
    PYLBTOPT_INSERTWF | PYLBTOPT_REPLACEWF | PYLBTOPT_CLOSE | PYLBTOPT_COPY;
constexpr uint64_t kEteHead = 1588;
constexpr size_t kEteBlockAt = 44;
constexpr size_t kBusFlowSize = 270;

struct Build {
  ApiCall& call;
  PylTheme* source;  // null for a theme built from nothing
  uint32_t option;   // the one option besides close
  bool close;
  const PYLBUFFER* data;
  PYLWFLOW_5* supplied = nullptr;  // the caller's workflow, as version 5
  HTHEME handle = 0;
  PylTheme* theme = nullptr;

  const uint8_t* bytes() const { return static_cast<const uint8_t*>(data->pBuffer); }
};

int32_t refuseOption(uint32_t returnCode, int32_t position, const char* text,
                     const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return refuseArgument(returnCode, position, text, PYLETYPE_API, file, line);
}

bool singleOption(uint32_t option) {
  return option == 0 || (option <= PYLBTOPT_MERGEWF && (option & (option - 1)) == 0);
}

bool takesWorkflow(uint32_t option) {
  return option == PYLBTOPT_WORKFLOW || option == PYLBTOPT_REQWORKFLOW ||
         option == PYLBTOPT_MERGEWF;
}

bool takesService(uint32_t option) {
  return option == PYLBTOPT_INSERTWF || option == PYLBTOPT_REPLACEWF;
}

bool takesEte(uint32_t option) { return option == PYLBTOPT_ETEINFO || option == PYLBTOPT_MERGEETE; }

int32_t checkService(const Build& b) {
  if (!themein::holds(*b.data, sizeof(PYLSERVICE))) return 0;
  if (loadWord(b.bytes()) != PYLSERVICE_SIGNATURE || loadWord(b.bytes() + 4) != 1)
    return refuseOption(PYLRC_INVALID_SERVICE, 7,
                        "Invalid Signature/Version on PYLSERVICE structure");
  return 1;
}

int32_t checkEte(const Build& b) {
  if (!b.data->pBuffer) return refuseOption(PYLRC_INVALID_PARAMETER, 8, "Missing ETE structure.");
  if (!themein::holds(*b.data, kEteHead)) return 0;
  if (loadWord(b.bytes()) != PYLETEINFO_SIGNATURE)
    return refuseOption(PYLRC_INVALID_PARAMETER, 9,
                        "Invalid Signature on supplied ETE Info structure");
  if (loadWord(b.bytes() + 8) > loadWord(b.bytes() + 12))
    return refuseOption(PYLRC_INVALID_PARAMETER, 13,
                        "Event data length exceeds the event buffer size");
  return themein::holds(*b.data, kEteHead + loadWord(b.bytes() + 8));
}

int32_t checkBusFlow(const Build& b) {
  if (!b.data->pBuffer)
    return refuseOption(PYLRC_INVALID_PARAMETER, 10, "Missing Business Flow structure.");
  if (!themein::holds(*b.data, kBusFlowSize)) return 0;
  if (loadWord(b.bytes()) != 1)
    return refuseOption(PYLRC_INVALID_PARAMETER, 11,
                        "Invalid Version on supplied Business Flow structure.");
  return 1;
}

int32_t checkSuppliedWorkflow(Build& b) {
  if (!themein::copyWorkflow(b.call.handle, *b.data, &b.supplied)) return 0;
  if (pylValidateWorkflow(b.call.handle, PYLWF_CHECK_NAMES, b.supplied)) return 1;
  return refuseOption(PYLRC_INVALID_PARAMETER, 6, "Supplied workflow is invalid");
}

// The checks of the options and their records, before anything is built.
int32_t validate(Build& b, HTHEME source, uint32_t options, HTHEME* out) {
  if (!b.data && b.option != PYLBTOPT_COPY)
    return refuseOption(PYLRC_INVALID_PARAMETER, 1, "Supplied PYLBUFFER pointer is NULL");
  if (!source && (options & kNeedsSource))
    return refuseOption(PYLRC_INVALID_OPTIONS, 2, "Option is invalid with NULL theme");
  if (source && !pylThemeAccess(b.call.handle, b.close ? 0 : PYLTHEME_ANY_OWNER, source, &b.source))
    return 0;
  if (!singleOption(b.option))
    return refuseOption(PYLRC_INVALID_OPTIONS, 3, "Invalid build theme option");
  if (takesService(b.option) && !b.source->responseWorkflow)
    return refuseOption(PYLRC_INVALID_THEME, 4, "No workflow for insert or replace operation");
  if (b.option != PYLBTOPT_COPY && !pylVerifyBuffer(b.call.handle, b.data, 0)) return 0;
  if (!out) return refuseOption(PYLRC_INVALID_PARAMETER, 5, "Supplied new HTHEME pointer is NULL");
  if (takesWorkflow(b.option)) return checkSuppliedWorkflow(b);
  if (takesService(b.option)) return checkService(b);
  if (takesEte(b.option)) return checkEte(b);
  if (b.option == PYLBTOPT_BUSFLOW) return checkBusFlow(b);
  if (b.option == PYLBTOPT_THEMEID) return themein::holds(*b.data, PYL_THEME_ID_SIZE);
  if (b.option == PYLBTOPT_RETRYCOUNT) return themein::holds(*b.data, 4);
  return 1;
}

int32_t duplicateWorkflow(HPYL handle, const PYLWFLOW_5* workflow, PYLWFLOW_5** copy) {
  if (!workflow) return 1;
  const size_t size = std::max(pylWorkflowSize5(workflow->RouteCount), sizeof(PYLWFLOW_5));
  void* block = nullptr;
  if (!bufferDuplicate(handle, PYL_BLOCK_CONTEXT, workflow, static_cast<uint32_t>(size), &block))
    return 0;
  *copy = static_cast<PYLWFLOW_5*>(block);
  return 1;
}

// The event data of the theme: a new buffer of capacity bytes holding
// length bytes of data.
int32_t newEventData(Build& b, const uint8_t* data, uint32_t length, uint32_t capacity,
                     int32_t position) {
  void* block = nullptr;
  if (capacity && !pylBufferAlloc(b.call.handle, PYL_BLOCK_CONTEXT, capacity, &block)) {
    pylRecordError(PYLRC_STORAGE_FAILURE, PYLOPTYPE_PYL, ENOMEM, position, PYLETYPE_ERROR, __LINE__,
                   nullptr, nullptr, __FILE__, "Unable to allocate memory for Event data buffer");
    return 0;
  }
  if (block && length) std::memcpy(block, data, std::min(length, capacity));
  if (b.theme->ete.data) pylBufferRelease(0, b.theme->ete.data);
  b.theme->ete.data = block;
  b.theme->ete.dataCapacity = capacity;
  b.theme->ete.dataLength = std::min(length, capacity);
  b.theme->ete.committedLength = b.theme->ete.dataLength;
  return 1;
}

int32_t copySource(Build& b) {
  const PylTheme& from = *b.source;
  PylTheme& to = *b.theme;
  std::memcpy(to.requestMsgId, from.requestMsgId, sizeof to.requestMsgId);
  to.requestIdSet = from.requestIdSet;
  to.bridgeData[0] = from.bridgeData[0];
  to.bridgeData[1] = from.bridgeData[1];
  to.ete = from.ete;
  to.ete.data = nullptr;
  to.ete.dataLength = to.ete.dataCapacity = to.ete.committedLength = 0;
  to.retryCount = from.retryCount;
  to.confirmOnArrival = from.confirmOnArrival;
  to.confirmOnDelivery = from.confirmOnDelivery;
  for (const PylPersistEntry* entry = from.persistent.first; entry; entry = entry->next) {
    const PYLBUFFER text{0, entry->length, entry->text};
    if (!pylPersistStore(b.call.handle, &to, entry->kind, entry->method, 0, &text)) return 0;
  }
  if (b.option == PYLBTOPT_ETEINFO || !from.ete.data) return 1;
  if (!newEventData(b, static_cast<const uint8_t*>(from.ete.data), from.ete.dataLength,
                    from.ete.dataCapacity, 4))
    return 0;
  to.ete.committedLength = from.ete.committedLength;
  return 1;
}

int32_t buildWorkflows(Build& b) {
  PylTheme& to = *b.theme;
  const PYLWFLOW_5* sourceResponse = b.source ? b.source->responseWorkflow : nullptr;
  if (b.option == PYLBTOPT_MERGEWF) {
    if (sourceResponse) {
      PYL_TRACE_FUNCTION("routes=%u", sourceResponse->RouteCount);
      PYL_TRACE_NOTE("Merging response workflows");
      PYL_TRACE_NOTE("Current theme has %d hops", static_cast<int>(sourceResponse->RouteCount));
      PYL_TRACE_NOTE("Merging in %d hops", static_cast<int>(b.supplied->RouteCount));
      if (!pylModifyWorkflow(b.call.handle, 0, &b.supplied, sourceResponse)) return 0;
      to.responseWorkflow = b.supplied;
      b.supplied = nullptr;
    }
  } else if (b.option == PYLBTOPT_WORKFLOW) {
    to.responseWorkflow = b.supplied;
    b.supplied = nullptr;
  } else if (!duplicateWorkflow(b.call.handle, sourceResponse, &to.responseWorkflow)) {
    return 0;
  }
  if (b.option == PYLBTOPT_REQWORKFLOW) {
    to.requestWorkflow = b.supplied;
    b.supplied = nullptr;
    return 1;
  }
  return duplicateWorkflow(b.call.handle, b.source ? b.source->requestWorkflow : nullptr,
                           &to.requestWorkflow);
}

int32_t buildThemeId(Build& b) {
  if (b.option == PYLBTOPT_THEMEID)
    std::memcpy(b.theme->themeId, b.bytes(), PYL_THEME_ID_SIZE);
  else if (b.source)
    std::memcpy(b.theme->themeId, b.source->themeId, PYL_THEME_ID_SIZE);
  else if (!pylThemeIdCreate(b.call.handle, b.handle))
    return 0;
  b.theme->idSet = 1;
  return 1;
}

// The service's hops in front of the theme's, or in place of them.
int32_t insertService(Build& b) {
  PYLSERVICE service{};
  std::memcpy(&service, b.bytes(), sizeof service);
  service.ServiceName[PYL_TEXT_FIELD - 1] = '\0';
  PYLWFLOW_5* hops = nullptr;
  PYLSMCTRL_3 smCtrl{};
  if (!pylServiceLookUp(b.call.handle, &service, PYLSVC_NO_REPLY, &smCtrl, &hops)) return 0;
  for (uint32_t i = 0; i < hops->RouteCount; ++i) {
    PYLWROUTE_4& route = *pylWorkflowRoute(hops, i);
    copyField(route.SourceService, service.ServiceName);
    copyField(route.SourceFlow, b.call.connection->businessFlow);
    copyField(route.SourceOperation, b.call.connection->operation);
  }
  const uint32_t flags = b.option == PYLBTOPT_REPLACEWF ? PYLWF_CLIENT_ROUTE_ONLY : 0;
  if (!pylModifyWorkflow(b.call.handle, flags, &hops, b.theme->responseWorkflow)) {
    pylBufferRelease(0, hops);
    return 0;
  }
  pylBufferRelease(0, b.theme->responseWorkflow);
  b.theme->responseWorkflow = hops;
  return 1;
}

// The end-to-end block and events of the supplied information; the theme's
// own tag word and event data stay its own.
int32_t setEteInfo(Build& b) {
  PylEteInfo supplied{};
  std::memcpy(&supplied, b.bytes() + kEteBlockAt, sizeof supplied);
  const uint32_t tagValue = b.theme->ete.tagValue;
  void* events = b.theme->ete.data;
  b.theme->ete = supplied;
  b.theme->ete.tagValue = tagValue;
  b.theme->ete.data = events;
  b.call.connection->ete.eteWord = loadWord(b.bytes() + 40);
  std::memcpy(b.theme->themeId, b.bytes() + 16, PYL_THEME_ID_SIZE);
  return newEventData(b, b.bytes() + kEteHead, loadWord(b.bytes() + 8), loadWord(b.bytes() + 12),
                      4);
}

int32_t mergeEteEvents(Build& b) {
  b.call.connection->ete.eteWord = loadWord(b.bytes() + 40);
  const uint32_t suppliedCount =
      loadWord(b.bytes() + kEteBlockAt + offsetof(PylEteInfo, eventCount));
  const uint32_t dataLength = loadWord(b.bytes() + 8);
  const std::string_view suppliedData(reinterpret_cast<const char*>(b.bytes() + kEteHead),
                                      dataLength);
  PylEteInfo& ete = b.theme->ete;
  if (suppliedCount && ete.eventCount) {
    std::vector<eteevents::Event> fromCaller;
    std::vector<eteevents::Event> fromTheme;
    uint64_t total = 0;
    const std::string_view themeData(static_cast<const char*>(ete.data),
                                     ete.data ? ete.dataLength : 0);
    if (!eteevents::readEvents(suppliedData, suppliedCount, total, fromCaller) ||
        !eteevents::readEvents(themeData, ete.eventCount, total, fromTheme))
      return 0;
    const std::vector<eteevents::Event> kept = eteevents::merge(fromCaller, fromTheme);
    std::string merged;
    for (const eteevents::Event& event : kept) merged.append(event.bytes);
    const auto length = static_cast<uint32_t>(merged.size());
    if (!newEventData(b, reinterpret_cast<const uint8_t*>(merged.data()), length, length, 3))
      return 0;
    ete.eventCount = static_cast<uint32_t>(kept.size());
    return 1;
  }
  if (!suppliedCount) return 1;
  if (!newEventData(b, b.bytes() + kEteHead, dataLength, loadWord(b.bytes() + 12), 4)) return 0;
  ete.eventCount = suppliedCount;
  return 1;
}

void setBusinessFlow(Build& b) {
  char flow[PYL_NAME_FIELD] = {};
  char operation[PYL_NAME_FIELD] = {};
  std::memcpy(flow, b.bytes() + 4, PYL_NAME_FIELD - 1);
  std::memcpy(operation, b.bytes() + 137, PYL_NAME_FIELD - 1);
  copyField(b.call.connection->businessFlow, flow);
  copyField(b.call.connection->operation, operation);
}

int32_t applyOption(Build& b) {
  switch (b.option) {
    case PYLBTOPT_RETRYCOUNT:
      b.theme->retryCount = static_cast<int32_t>(loadWord(b.bytes()));
      return 1;
    case PYLBTOPT_INSERTWF:
    case PYLBTOPT_REPLACEWF:
      return insertService(b);
    case PYLBTOPT_ETEINFO:
      return setEteInfo(b);
    case PYLBTOPT_MERGEETE:
      return mergeEteEvents(b);
    case PYLBTOPT_BUSFLOW:
      setBusinessFlow(b);
      return 1;
    case PYLBTOPT_TRAILERS:
      return themein::walkTrailerList(*b.data, [&](const themein::Trailer& trailer) {
        const PYLBUFFER text{0, trailer.length, const_cast<uint8_t*>(trailer.data)};
        return pylPersistStore(b.call.handle, b.theme, trailer.type, trailer.method, 0, &text);
      });
    case PYLBTOPT_CONFIRM:
      return themein::readConfirm(*b.data, b.theme->confirmOnArrival, b.theme->confirmOnDelivery);
    default:
      return 1;
  }
}

int32_t buildSteps(Build& b) {
  if (!pylThemeAccess(b.call.handle, PYLTHEME_ALLOCATE, 0, &b.theme)) return 0;
  b.handle = handleOf(b.theme);
  if (b.source && !copySource(b)) return 0;
  if (!buildWorkflows(b) || !buildThemeId(b) || !applyOption(b)) return 0;
  b.call.connection->ete.closing = b.close ? 1 : 0;
  b.call.connection->ete.peeked = 0;
  pylEteSetTag(b.call.handle, b.theme, PYLCALLTYPE_BUILDTHEME);
  b.call.connection->ete.closing = 0;  // the close mark is the build's alone
  if (b.option == PYLBTOPT_WORKFLOW || takesService(b.option)) b.theme->workflowRebuilt = 1;
  return 1;
}

int32_t buildBody(ApiCall& call, HTHEME source, uint32_t options, PYLBUFFER* data, HTHEME* out) {
  Build b{call, nullptr, options & ~PYLBTOPT_CLOSE, (options & PYLBTOPT_CLOSE) != 0, data};
  int32_t result = validate(b, source, options, out) && buildSteps(b);
  if (b.supplied) pylBufferRelease(0, b.supplied);
  if (!result) {
    if (b.theme) pylThemeRelease(call.context, b.handle);
    return 0;
  }
  if (b.close) pylThemeClose(call.context, source);
  pylThemeRegister(b.handle);
  *out = b.handle;
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" PYL_EXPORT int32_t pylBuildTheme(HPYL handle, HTHEME source, uint32_t options,
                                            PYLBUFFER* data, HTHEME* theme) {
  PYL_API_FUNCTION(apiid::BuildTheme, "%lX, %lX, %X, %p, %p", static_cast<unsigned long>(handle),
                   static_cast<unsigned long>(source), options, static_cast<void*>(data),
                   static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kBuildTheme, handle, [&](ApiCall& call) {
    return buildBody(call, source, options, data, theme);
  }));
}
