// The service exits' passes on send.
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/exit_registry.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/quiet_trace.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "exits/send_pass.h"
#include "exits/service_exit_common.h"
#include "exits/service_exits.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/send_target.h"
#include "trailers/service_trailers.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kPersistentTargetLevel = 300;

PylDataFields sendFields(PylSendControl& send) {
  return PylDataFields{send.msgBufferSize, send.msgBuffer, send.msgLength,
                       send.tagBufferSize, send.tagBuffer, send.tagLength};
}

int32_t setTrailer(FunctionTrace&, HPYL handle, PylSendControl& send, uint32_t method,
                   uint32_t persistent, const PYLBUFFER& buffer) {
  return pylServiceSetTrailer(handle, &send, method, persistent, &buffer);
}
int32_t setTrailer(QuietTrace&, HPYL handle, PylSendControl& send, uint32_t method,
                   uint32_t persistent, const PYLBUFFER& buffer) {
  return pylServiceSetTrailerQuiet(handle, &send, method, persistent, &buffer);
}

// Trailer actions 0x100, 0x200 and 0x40. False when they failed.
template <class Trace>
bool trailerActions(Trace& pylTrace, HPYL handle, PylSendControl& send, PYLSERVACT_2& actions,
                    uint32_t method, ScopedLibraryBuffer& fetched) {
  uint32_t& bits = actions.Actions;
  // Only the persistent actions need the theme.
  PylTheme* theme = (bits & (PYLSACT_PERSIST_STORE | PYLSACT_PERSIST_FETCH))
                        ? handleBlock<PylTheme>(send.theme, PYL_THEME_SIGNATURE)
                        : nullptr;
  if (bits & PYLSACT_PERSIST_STORE) {
    if (!theme || !pylPersistStore(handle, theme, PYLPERSIST_KIND_SERVICE, method, PYLPERSIST_MARK,
                                   &actions.Trailer))
      return false;
  } else if (bits & PYLSACT_PERSIST_FETCH) {
    uint32_t kind = PYLPERSIST_KIND_SERVICE, key = method, length = 0;
    if (!theme) {
      PYL_RECORD_CORE_ERROR(PYLRC_NO_DATA_AVAILABLE, 1, PYLETYPE_TRANSIENT,
                            "No persistent trailer message present on theme");
      return false;
    }
    if (!pylPersistRetrieve(handle, theme, &kind, &key, 0, &fetched.get(), &length)) return false;
    actions.Trailer = PYLBUFFER{0, length, fetched.get().pBuffer};
  }
  uint32_t persistent = 0;
  if (bits & (PYLSACT_PERSIST_STORE | PYLSACT_PERSIST_FETCH)) {
    if (sendTargetLevel(send) >= kPersistentTargetLevel) {
      persistent = 1;
    } else {
      PYL_TRACE_NOTE("Target not supports Persistent use normal");
      bits = (bits & ~(PYLSACT_PERSIST_STORE | PYLSACT_PERSIST_FETCH)) | PYLSACT_TRAILER;
    }
  }
  if (bits & (PYLSACT_TRAILER | PYLSACT_PERSIST_STORE | PYLSACT_PERSIST_FETCH)) {
    PYL_TRACE_NOTE("New ILS Service Trailer Method:[%d] Type[%d]", static_cast<int32_t>(method),
                   static_cast<int32_t>(persistent));
    if (actions.Trailer.BufLen && !actions.Trailer.pBuffer) {
      PYL_RECORD_ERROR(PYLRC_INVALID_PARAMETER, PYLOPTYPE_PYL, PYLRC_INVALID_PARAMETER, 8,
                       PYLETYPE_API, "New ILS trailer buffer from user ILS is invalid");
      return false;
    }
    if (!setTrailer(pylTrace, handle, send, method, persistent, actions.Trailer)) return false;
  }
  return true;
}

bool trailerActions(FunctionTrace&, HPYL handle, PylSendControl& send, PYLSERVACT_2& actions,
                    uint32_t method, ScopedLibraryBuffer& fetched) {
  PYL_TRACE_FUNCTION("actions=%X", actions.Actions);
  return trailerActions<FunctionTrace>(pylTrace, handle, send, actions, method, fetched);
}

// The body of pylServiceSendActions.
template <class Trace>
int32_t sendActions(Trace& pylTrace, HPYL handle, PylSendControl* send, PYLSERVACT_2* actions,
                    uint32_t method, PYLMSG_3* message, PYLMSG_3* copy) {
  ScopedLibraryBuffer fetched;
  if (!trailerActions(pylTrace, handle, *send, *actions, method, fetched))
    return pylTrace.exit(0, __LINE__);
  static constexpr PylActionTexts kTexts{
      "New message length from user ILS is too big", "New msg buffer from user ILS is invalid",
      "New tag length from user ILS is invalid", "New tag buffer from user ILS is invalid"};
  bool ok = applyDataActions(*actions, sendFields(*send), kTexts);
  HPYLILS* fromExits = send->putOptions ? &send->putOptions->hFromILS : nullptr;
  ok = storeExitData(*actions, fromExits, static_cast<int32_t>(method), 5,
                     "New ILS data buffer from user ILS is invalid") &&
       ok;
  ok = applyMessageFieldActions(*actions, 6, message, copy) && ok;
  if (actions->Actions & PYLSACT_NO_TRANSFORM) {
    PYL_TRACE_NOTE("No Transformation action Requested");
    if (send->workflow && send->workflow->RouteCount)
      pylWorkflowRoute(send->workflow, 0)->Flags |= PYLWROUTE_NO_TRANSFORM;
  }
  return pylTrace.exit(ok ? 1 : 0, __LINE__);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

uint32_t pylSendNativePartner(const PYLWFLOW_5* workflow) {
  if (!workflow) return 0;
  for (uint32_t i = 0; i < workflow->RouteCount; ++i) {
    const int32_t type = pylWorkflowRoute(workflow, i)->Type;
    if (type == PYL_APPTYPE_BRIDGE) continue;
    return (type == PYL_APPTYPE_NATIVE_SERVER || type == PYL_APPTYPE_NATIVE_CLIENT) ? 1 : 0;
  }
  return 0;
}

namespace pyl {
namespace {

void prepareSend(PylSendControl* send, const PYLMSG_3* message, PYLSERVSEND* record, PYLMSG_3* copy,
                 uint32_t nativePartner) {
  copyRecord(*copy, *message);
  zeroRecord(*record);
  record->Version = 5;
  record->Flags = (send->flags & PYLSEND_BRIDGE_FORWARD) ? 0 : PYLSVCREC_APPLICATION;
  record->pPutOptions = send->putOptions;
  record->pService = (send->flags & PYLSEND_REQUEST) ? send->service : nullptr;
  record->pSync = send->sync;
  record->pMessage = copy;
  if (const PylTheme* theme = handleBlock<PylTheme>(send->theme, PYL_THEME_SIGNATURE))
    std::memcpy(record->ThemeId, theme->themeId, sizeof record->ThemeId);
  record->pFormat = reinterpret_cast<PYLMSGFMTDTL*>(send->formatDetails);
  record->NativePartner = nativePartner;
  record->pWorkflow = send->workflow;
  // Forwarded trailers stay in front: pylServiceAddTrailer copies the
  // send's block into the thread's buffer before it appends.
}

}  // namespace
}  // namespace pyl

int32_t pylServicePrepareSend(HPYL handle, PylSendControl* send, const PYLMSG_3* message,
                              PYLSERVSEND* record, PYLMSG_3* copy, uint32_t nativePartner) {
  PYL_CORE_FUNCTION(fid::ServicePrepareSend, "hPyl=%X send=%p", handle, static_cast<void*>(send));
  prepareSend(send, message, record, copy, nativePartner);
  PYL_RETURN(1);
}

int32_t pylServicePrepareSendQuiet(HPYL handle, PylSendControl* send, const PYLMSG_3* message,
                                   PYLSERVSEND* record, PYLMSG_3* copy, uint32_t nativePartner) {
  if (!traceGateShut(pylTraceGate_) || !ffdcQuiet())
    return pylServicePrepareSend(handle, send, message, record, copy, nativePartner);
  prepareSend(send, message, record, copy, nativePartner);
  return 1;
}

namespace {

constexpr SendPassRules kServiceRules{PYLXTYPE_SERVICE, true, false, PYLSVC_PHASE1,
                                      PersistentForward::kQueue};

}  // namespace

int32_t pylServiceOnSend(HPYL handle, PylSendControl* send, PYLMSG_3* message, uint32_t phase) {
  PYL_CORE_FUNCTION(fid::ServiceOnSend, "hPyl=%X phase=%X", handle, phase);
  PYL_RETURN(runSendPass(handle, send, message, phase, kServiceRules));
}

int32_t pylServiceOnSendQuiet(HPYL handle, PylSendControl* send, PYLMSG_3* message,
                              uint32_t phase) {
  if (!traceGateShut(pylTraceGate_) || !ffdcQuiet())
    return pylServiceOnSend(handle, send, message, phase);
  return runSendPass(handle, send, message, phase, kServiceRules);
}

int32_t pylServiceSendActions(HPYL handle, PylSendControl* send, PYLSERVACT_2* actions,
                              uint32_t method, PYLMSG_3* message, PYLMSG_3* copy) {
  PYL_CORE_FUNCTION(fid::ServiceSendActions, "hPyl=%X actions=%X method=%u", handle,
                    actions->Actions, method);
  return pylFfdc.exit(sendActions(pylTrace, handle, send, actions, method, message, copy));
}

int32_t pylServiceSendActionsQuiet(HPYL handle, PylSendControl* send, PYLSERVACT_2* actions,
                                   uint32_t method, PYLMSG_3* message, PYLMSG_3* copy) {
  if (!traceGateShut(pylTraceGate_) || !ffdcQuiet())
    return pylServiceSendActions(handle, send, actions, method, message, copy);
  QuietTrace quiet;
  return sendActions(quiet, handle, send, actions, method, message, copy);
}

bool pylServiceSendTraceShut() { return traceGateShut(pylTraceGate_); }
