// The service exits' passes on receive, and matching received service
// trailers to the exits.
#include <cstring>

#include "core/connection.h"
#include "core/core_trace.h"
#include "core/exit_guard.h"
#include "core/exit_registry.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/quiet_trace.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "exits/service_exit_common.h"
#include "exits/service_exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/service_trailer_recall.h"
#include "trailers/service_trailers.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kBridgeReceive = PYLRECV_BRIDGE | PYLRECV_NO_RESPONSE;
constexpr int32_t kConfirmationType = 0x20;

PylDataFields receiveFields(PylReceiveControl& receive) {
  return PylDataFields{receive.msgBufferSize, receive.msgBuffer, receive.userLength,
                       receive.tagBufferSize, receive.tagBuffer, receive.tagLength};
}

uint32_t receiveNativePartner(const PylReceiveControl& receive) {
  if ((receive.flags & kBridgeReceive) == kBridgeReceive) {
    const PYLWFLOW_5* workflow = receive.receivedWorkflow;
    for (uint32_t i = 0; workflow && i < workflow->RouteCount; ++i) {
      const int32_t type = pylWorkflowRoute(workflow, i)->Type;
      if (type == PYL_APPTYPE_BRIDGE) continue;
      return (type == PYL_APPTYPE_NATIVE_SERVER || type == PYL_APPTYPE_NATIVE_CLIENT) ? 1 : 0;
    }
    return 0;
  }
  return (receive.flags & PYLRECV_NATIVE) ? 1 : 0;
}

// An initialised exit with an on-receive function, in this pass.
bool inPass(const PylExitNode& node, uint32_t phase) {
  const PYLXIT& d = node.descriptor;
  // The phase first: most exits of a chain sit out one of its two passes.
  if ((d.Options & PYLSVCOPT_PHASE1) != phase) return false;
  if (!(node.state & PYLXNODE_INITIALISED)) return false;
  return d.FunctionCount > 3 && d.FunctionTable[3];
}

bool takesPart(const PylExitNode& node, uint32_t phase) {
  return inPass(node, phase) && !(node.state & PYLXNODE_CALLED);
}

// A pass that no exit takes part in needs no record.
bool anyInPass(const PylExitNode* tail, uint32_t phase) {
  for (const PylExitNode* node = tail; node; node = node->previous)
    if (inPass(*node, phase)) return true;
  return false;
}

void setTrailer(PYLSERVRCVE& record, const PylTrailerMatch& match) {
  record.pTrailer = match.data;
  record.TrailerLength = match.length;
  if (match.flags & PYLST_MATCH_PERSISTENT) record.Flags |= PYLSVCREC_PERSISTENT;
}

// Where a pass's walk stands: the end of the trailer last found, where
// the searches start again, and the processed mark. A search for another
// method steps over that trailer without reading it again: the read would
// give the same, with nothing left to localise or store.
struct WalkCursor {
  char* position;
  char* processed;
  const char* pastFound = nullptr;  // the data start of the trailer found at position
  uint32_t foundMethod = 0;

  char* searchStart(uint32_t method) const {
    return pastFound && foundMethod != method ? const_cast<char*>(pastFound) : position;
  }
};

// The receive's theme, looked up at each use: an exit called before may
// have closed it.
PylTheme* receiveTheme(const PylReceiveControl& receive) {
  return handleBlock<PylTheme>(receive.theme, PYL_THEME_SIGNATURE);
}

// In line in the pass's loop: every exit of every receive takes it.
template <class Trace>
[[gnu::always_inline]] inline int32_t doCall(Trace& pylTrace, HPYL handle,
                                             PylServiceCallState& state, PylExitNode& node,
                                             PYLMSG_3* message);

// The exit's call on a trailer or by configuration: the traced function, or
// in line while the failure trace writes nothing (this unit's trace is shut).
int32_t callExit(HPYL handle, PylServiceCallState& state, PylExitNode& node, PYLMSG_3* message,
                 FunctionTrace&) {
  return pylServiceRcveDoCall(handle, &state, &node, message);
}
[[gnu::always_inline]] inline int32_t callExit(HPYL handle, PylServiceCallState& state,
                                               PylExitNode& node, PYLMSG_3* message,
                                               QuietTrace& quiet) {
  if (!ffdcQuiet()) return pylServiceRcveDoCall(handle, &state, &node, message);
  return doCall(quiet, handle, state, node, message);
}

// The search for the exit's trailer; the theme is looked up only for a walk.
int32_t findTrailer(FunctionTrace&, HPYL handle, const PylTrailerArea& area,
                    const PylReceiveControl& receive, uint32_t method, char** position,
                    char** processed, uint32_t phase, PylTrailerMatch* match) {
  return pylFindNxtTrailerOnRec(handle, &area, receiveTheme(receive), method, position, processed,
                                phase, match, nullptr);
}
int32_t findTrailer(QuietTrace&, HPYL handle, const PylTrailerArea& area,
                    const PylReceiveControl& receive, uint32_t method, char** position,
                    char** processed, uint32_t phase, PylTrailerMatch* match) {
  if (phase == PYLST_PHASE_AFTER_CONVERSION &&
      recallTrailerAt(area, *position, *processed, method, *match))
    return 1;
  return pylFindNxtTrailerOnRecQuiet(handle, &area, receiveTheme(receive), method, position,
                                     processed, phase, match, nullptr);
}

// Looks for the exit's trailer and calls the exit when it is there; the
// pass's result, 1 when the matching went well.
template <class Trace>
int32_t callForTrailer(Trace& pylTrace, HPYL handle, PylServiceCallState& state, PylExitNode& node,
                       PYLMSG_3* message, const PylTrailerArea& area, WalkCursor& cursor,
                       uint32_t phase) {
  const auto method = static_cast<uint32_t>(node.descriptor.Method);
  if (!area.start || !area.length) {
    PYL_TRACE_NOTE("No Trailer for exit [%d]", node.descriptor.Method);
    return 1;
  }
  char* upper = area.start + area.length;
  PylTrailerMatch match{};
  char* found = cursor.searchStart(method);
  if (findTrailer(pylTrace, handle, area, *state.receive, method, &found, &cursor.processed, phase,
                  &match) &&
      match.data) {
    cursor.position = found;
    cursor.pastFound = match.data;
    cursor.foundMethod = method;
    setTrailer(state.record, match);
    return callExit(handle, state, node, message, pylTrace);
  }
  PYL_TRACE_NOTE("Trailer for exit [%d] not in remaining", node.descriptor.Method);
  match = PylTrailerMatch{};
  if (!pylFindAndValUnOrderedTrailer(handle, method, upper, cursor.position, &match)) return 0;
  if (match.data) {
    setTrailer(state.record, match);
    return callExit(handle, state, node, message, pylTrace);
  }
  PYL_TRACE_NOTE("No Trailer for exit [%d]", node.descriptor.Method);
  return 1;
}

int32_t callForTrailer(HPYL handle, PylServiceCallState& state, PylExitNode& node,
                       PYLMSG_3* message, const PylTrailerArea& area, WalkCursor& cursor,
                       uint32_t phase, bool quiet) {
  if (quiet) {
    QuietTrace trace;
    return callForTrailer(trace, handle, state, node, message, area, cursor, phase);
  }
  PYL_TRACE_FUNCTION("method=%d", node.descriptor.Method);
  return callForTrailer(pylTrace, handle, state, node, message, area, cursor, phase);
}

// The version 3 record from the pass's record, in version 2 forms; its
// inline-service data fields stay zero. False when the forms failed.
bool fillLevel3Record(PylServiceCallState& state, PYLSERVRCVE_3& out) {
  const PylReceiveControl& receive = *state.receive;
  Level3Forms& forms = *state.level3;
  if (!forms.prepare(nullptr, receive.getOptions, receive.formatDetails, receive.receivedWorkflow))
    return false;
  const PYLSERVRCVE& record = state.record;
  out.Version = 3;
  out.Flags = record.Flags;
  out.pGetOptions = forms.getOptions();
  out.pSync = record.pSync;
  out.pMessage = forms.message(state.messageCopy);
  std::memcpy(out.ThemeId, record.ThemeId, sizeof out.ThemeId);
  out.pFormat = forms.format();
  out.TrailerBlockLength = record.TrailerBlockLength;
  out.pTrailerBlock = record.pTrailerBlock;
  out.pTrailer = record.pTrailer;
  out.TrailerLength = record.TrailerLength;
  out.MaxMessage = record.MaxMessage;
  out.pSecurity = record.pSecurity;
  out.NativePartner = record.NativePartner;
  out.pWorkflow = forms.workflow();
  return true;
}

// Calls every exit of the pass from the tail on; the pass's result.
int32_t callExits(HPYL handle, PylReceiveControl* receive, PYLMSG_3* message, PylExitNode* tail,
                  const PylTrailerArea& area, WalkCursor& cursor, uint32_t phase);

}  // namespace
}  // namespace pyl

using namespace pyl;

namespace pyl {
namespace {

// The body of pylServicePrepareRcve for the connection.
void prepareRcve(PylConnection& connection, PylReceiveControl* receive, const PYLMSG_3* message,
                 PYLSERVRCVE* record, PYLMSG_3* copy) {
  copyRecord(*copy, *message);
  zeroRecord(*record);
  record->Version = 5;
  record->Flags = (receive->flags & kBridgeReceive) == kBridgeReceive ? 0 : PYLSVCREC_APPLICATION;
  record->pGetOptions = receive->getOptions;
  record->pSync = receive->sync;
  record->pMessage = copy;
  if (const PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE))
    std::memcpy(record->ThemeId, theme->themeId, sizeof record->ThemeId);
  record->pFormat = reinterpret_cast<PYLMSGFMTDTL*>(receive->formatDetails);
  record->TrailerBlockLength = receive->serviceTrailers.length;
  record->pTrailerBlock = receive->serviceTrailers.start;
  record->MaxMessage = receive->bufferLimit;
  record->NativePartner = receiveNativePartner(*receive);
  record->pWorkflow = receive->receivedWorkflow;
  for (PylExitNode* node = connection.exits.chains[PYLXTYPE_SERVICE].head; node; node = node->next)
    node->state &= ~PYLXNODE_CALLED;
}

}  // namespace
}  // namespace pyl

int32_t pylServicePrepareRcve(HPYL handle, PylReceiveControl* receive, const PYLMSG_3* message,
                              PYLSERVRCVE* record, PYLMSG_3* copy) {
  PYL_CORE_FUNCTION(fid::ServicePrepareRcve, "hPyl=%X receive=%p", handle,
                    static_cast<void*>(receive));
  PylConnection* connection = resolveConnection(handle);
  if (!connection) PYL_RETURN(0);
  prepareRcve(*connection, receive, message, record, copy);
  PYL_RETURN(1);
}

namespace pyl {
namespace {

// The body of pylServiceOnReceive, with the trace it writes to.
template <class Trace>
int32_t onReceive(Trace& pylTrace, HPYL handle, PylReceiveControl* receive, PYLMSG_3* message,
                  uint32_t phase) {
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return 0;
  const PylTrailerArea area = receive->serviceTrailers;
  char* end = area.start ? area.start + area.length : nullptr;
  WalkCursor cursor{end, end};
  PylExitNode* const tail = connection->exits.chains[PYLXTYPE_SERVICE].tail;
  int32_t result = 1;
  if (anyInPass(tail, phase))
    result = callExits(handle, receive, message, tail, area, cursor, phase);
  // Only the pass before conversion localises and stores: the walk after it
  // would read the same headers again to no effect.
  if (result == 1 && phase == PYLST_PHASE_BEFORE_CONVERSION && area.start &&
      cursor.processed != area.start) {
    PYL_TRACE_NOTE("Dummy search to trigger store persistent ones");
    PylTrailerMatch match{};
    char* from = cursor.searchStart(0);
    pylFindNxtTrailerOnRecQuiet(handle, &area, receiveTheme(*receive), 0, &from, &cursor.processed,
                                phase, &match, nullptr);
  }
  return result;
}

}  // namespace
}  // namespace pyl

int32_t pylServiceOnReceive(HPYL handle, PylReceiveControl* receive, PYLMSG_3* message,
                            uint32_t phase) {
  PYL_CORE_FUNCTION(fid::ServiceOnReceive, "hPyl=%X phase=%X", handle, phase);
  PYL_RETURN(onReceive(pylTrace, handle, receive, message, phase));
}

int32_t pylServiceOnReceiveQuiet(HPYL handle, PylReceiveControl* receive, PYLMSG_3* message,
                                 uint32_t phase) {
  if (!traceGateShut(pylTraceGate_) || !ffdcQuiet())
    return pylServiceOnReceive(handle, receive, message, phase);
  QuietTrace quiet;
  return onReceive(quiet, handle, receive, message, phase);
}

namespace pyl {
namespace {

int32_t callExits(HPYL handle, PylReceiveControl* receive, PYLMSG_3* message, PylExitNode* tail,
                  const PylTrailerArea& area, WalkCursor& cursor, uint32_t phase) {
  PassWorkflowCopy level4(handle);
  Level3Forms level3(handle);
  PylServiceCallState state;  // record and message copy filled whole by the preparation
  state.byConfiguration = 0;
  state.receive = receive;
  state.level4 = &level4;
  state.level3 = &level3;
  state.context = pylContextAccess();
  // Shut gates stay shut: the pass's calls then run in line, untraced.
  const bool quiet = traceGateShut(pylTraceGate_) && pylServiceWalkTraceShut();
  if (quiet && ffdcQuiet()) {
    PylConnection* connection = resolveConnection(handle);
    if (!connection) return 0;
    prepareRcve(*connection, receive, message, &state.record, &state.messageCopy);
  } else if (!pylServicePrepareRcve(handle, receive, message, &state.record, &state.messageCopy)) {
    return 0;
  }
  int32_t result = 1;
  for (PylExitNode* node = tail; node && result == 1; node = node->previous) {
    // An exit that sits the pass out leaves the record to the next one.
    if (!takesPart(*node, phase)) continue;
    state.record.pTrailer = nullptr;
    state.record.TrailerLength = 0;
    state.record.Flags &= ~PYLSVCREC_PERSISTENT;
    state.byConfiguration = 0;
    const uint32_t options = node->descriptor.Options;
    if (options & PYLSVCOPT_TRAILER)
      result = callForTrailer(handle, state, *node, message, area, cursor, phase, quiet);
    if (result != 1 || (node->state & PYLXNODE_CALLED)) continue;
    const bool wanted = (options & PYLSVCOPT_ALWAYS) ||
                        ((options & PYLSVCOPT_NO_TRAILER) && state.record.NativePartner == 0);
    const bool confirmation = (message->MsgType & kConfirmationType) != 0;
    if (wanted && (!confirmation || (options & PYLSVCOPT_CONFIRMATIONS))) {
      state.record.pTrailer = nullptr;
      state.record.TrailerLength = 0;
      state.record.Flags &= ~PYLSVCREC_PERSISTENT;
      state.byConfiguration = 1;
      QuietTrace untraced;
      result = quiet ? callExit(handle, state, *node, message, untraced)
                     : pylServiceRcveDoCall(handle, &state, node, message);
    }
  }
  return result;
}

// The exit's actions after its call: the traced function, or in line while
// the failure trace writes nothing.
template <class Trace>
int32_t rcveActions(Trace& pylTrace, HPYL handle, PylExitNode* node, PylReceiveControl* receive,
                    PYLSERVACT_2* actions, PYLMSG_3* message, PYLMSG_3* copy);
int32_t afterCall(FunctionTrace&, HPYL handle, PylExitNode* node, PylReceiveControl* receive,
                  PYLSERVACT_2* actions, PYLMSG_3* message, PYLMSG_3* copy) {
  return pylServiceRcveActions(handle, node, receive, actions, message, copy);
}
[[gnu::always_inline]] inline int32_t afterCall(QuietTrace& quiet, HPYL handle, PylExitNode* node,
                                                PylReceiveControl* receive, PYLSERVACT_2* actions,
                                                PYLMSG_3* message, PYLMSG_3* copy) {
  if (!ffdcQuiet()) return pylServiceRcveActions(handle, node, receive, actions, message, copy);
  // The usual exit asks nothing and leaves the lengths within their buffers:
  // every check of the actions would pass.
  if (actions->Actions == 0 && receive->userLength <= receive->msgBufferSize &&
      receive->tagLength <= receive->tagBufferSize)
    return 1;
  return rcveActions(quiet, handle, node, receive, actions, message, copy);
}

// The body of pylServiceRcveDoCall.
template <class Trace>
inline int32_t doCall(Trace& pylTrace, HPYL handle, PylServiceCallState& state, PylExitNode& node,
                      PYLMSG_3* message) {
  const PYLXIT& d = node.descriptor;
  PylReceiveControl& receive = *state.receive;
  PYLSERVRCVE& record = state.record;
  record.pSecurity =
      findSecurityHeader(receive.getOptions ? receive.getOptions->pSecurity : nullptr, d.Method);
  ScopedLibraryBuffer ilsBuffer;
  record.ILSPresent = record.ILSLength = record.ILSWord = 0;
  record.pILSData = nullptr;
  if (d.InterfaceLevel >= 4 && receive.getOptions && receive.getOptions->hToILS) {
    retrieveExitData(receive.getOptions->hToILS, d.ExitType, d.Method, ilsBuffer.get(),
                     record.ILSPresent, record.ILSLength, record.pILSData, record.ILSWord);
    clearErrorsOfExitCall(pylContextAccess());
  }
  PYLSERVACT_2 actions;
  zeroRecord(actions);
  actions.Version = 1;
  refreshMessageCopy(state.messageCopy, receiveFields(receive));
  PYLSERVRCVE level4Record;  // filled only for a level 4 exit
  PYLSERVRCVE* given = &record;
  PYLSERVRCVE_3 level3Record;  // zeroed only for a level 3 exit
  if (d.InterfaceLevel < 4) {
    level3Record = PYLSERVRCVE_3{};
    if (!fillLevel3Record(state, level3Record)) return pylTrace.exit(0, __LINE__);
  } else if (d.InterfaceLevel == 4) {
    bool failed = false;
    level4Record = record;
    level4Record.Version = 4;
    level4Record.pWorkflow = state.level4->get(receive.receivedWorkflow, failed);
    if (failed) return pylTrace.exit(0, __LINE__);
    given = &level4Record;
  }
  PYL_TRACE_NOTE("Invoking exit %s method:[%d] at level:[%d] by %s", exitName(node), d.Method,
                 static_cast<int32_t>(d.InterfaceLevel),
                 state.byConfiguration ? "config" : "trailer");
  const int32_t response =
      d.InterfaceLevel < 4
          ? callExitSlot<PYLXSERVICE_RCVE3_FN>(d, 3, &node.ctl, &level3Record, &actions)
          : callExitSlot<PYLXSERVICE_RCVE_FN>(d, 3, &node.ctl, given, &actions);
  PYL_TRACE_NOTE("Return from exit response:[%d] action:[%d]", response,
                 static_cast<int32_t>(actions.Actions));
  if (!response) return pylTrace.exit(0, __LINE__);
  node.state |= PYLXNODE_CALLED;
  clearErrorsOfExitCall(state.context ? state.context : pylContextAccess());
  return pylTrace.exit(
      afterCall(pylTrace, handle, &node, &receive, &actions, message, &state.messageCopy),
      __LINE__);
}

// The body of pylServiceRcveActions.
template <class Trace>
int32_t rcveActions(Trace& pylTrace, HPYL handle, PylExitNode* node, PylReceiveControl* receive,
                    PYLSERVACT_2* actions, PYLMSG_3* message, PYLMSG_3* copy) {
  static constexpr PylActionTexts kTexts{"New msg buffer length from user ILS is invalid",
                                         "Msg buffer returned from user ILS is invalid",
                                         "Tag length returned from user ILS is invalid",
                                         "Tag buffer returned from user ILS is invalid"};
  const int32_t method = node->descriptor.Method;
  bool ok = applyDataActions(*actions, receiveFields(*receive), kTexts);
  // The data the exit handed over is now the whole message.
  if (actions->Actions & (PYLSACT_MSGBUFFER | PYLSACT_MSGLEN))
    receive->msgLength = receive->userLength;
  if (actions->Actions & PYLSACT_CODEPAGE) {
    PYL_TRACE_NOTE("New CodePage:[%d] Encoding[%d]", actions->CodePage, actions->Encoding);
    for (PYLMSG_3* to : {message, copy}) {
      to->CodePage = actions->CodePage;
      to->Encoding = actions->Encoding;
    }
  }
  if (actions->Actions & PYLSACT_AUTHENTICATED) {
    PYL_TRACE_NOTE("Authenticated");
    message->Status |= PYLMSGSTATUS_AUTHENTICATED;
    copy->Status |= PYLMSGSTATUS_AUTHENTICATED;
  }
  HPYLILS* fromExits = receive->getOptions ? &receive->getOptions->hFromILS : nullptr;
  ok = storeExitData(*actions, fromExits, method, 5,
                     "New ILS data buffer returned from user ILS is invalid") &&
       ok;
  if (actions->Actions & PYLSACT_PERSIST_STORE) {
    if (actions->Trailer.BufLen && !actions->Trailer.pBuffer) {
      PYL_RECORD_ERROR(PYLRC_INVALID_PARAMETER, PYLOPTYPE_PYL, PYLRC_INVALID_PARAMETER, 6,
                       PYLETYPE_API, "New user trailer returned from user ILS is invalid");
      ok = false;
    } else if (PylTheme* theme = handleBlock<PylTheme>(receive->theme, PYL_THEME_SIGNATURE)) {
      ok = pylPersistStore(handle, theme, PYLPERSIST_KIND_SERVICE, static_cast<uint32_t>(method), 0,
                           &actions->Trailer) &&
           ok;
    }
  }
  ok = applyMessageFieldActions(*actions, 7, message, copy) && ok;
  return pylTrace.exit(ok ? 1 : 0, __LINE__);
}

}  // namespace
}  // namespace pyl

int32_t pylServiceRcveDoCall(HPYL handle, PylServiceCallState* state, PylExitNode* node,
                             PYLMSG_3* message) {
  PYL_CORE_FUNCTION(fid::ServiceRcveDoCall, "hPyl=%X method=%d", handle, node->descriptor.Method);
  return pylFfdc.exit(doCall(pylTrace, handle, *state, *node, message));
}

int32_t pylServiceRcveActions(HPYL handle, PylExitNode* node, PylReceiveControl* receive,
                              PYLSERVACT_2* actions, PYLMSG_3* message, PYLMSG_3* copy) {
  PYL_CORE_FUNCTION(fid::ServiceRcveActions, "hPyl=%X actions=%X", handle, actions->Actions);
  return pylFfdc.exit(rcveActions(pylTrace, handle, node, receive, actions, message, copy));
}
