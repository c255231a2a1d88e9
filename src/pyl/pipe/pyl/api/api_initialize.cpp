// Initialising and terminating a connection.
#include <cstring>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_put_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "core/connection.h"
#include "core/failure_trace.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/connection_setup.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kInitialize{PYLCALLTYPE_INITIALIZE, PYLGATE_NO_HANDLE, true};
constexpr ApiCallTraits kTerminate{PYLCALLTYPE_TERMINATE, 0, false};
constexpr uint32_t kDumpOnApiErrors = 2;

// The end of the thread's last connection closes its open themes: the
// system-management exits hear of each.
void reportOpenThemesClosed(ApiCall& call) {
  PylThreadContext& context = *call.context;
  if (context.firstConnection != call.handle || context.lastConnection != call.handle) return;
  for (HTHEME handle = context.node.themeHead; handle != 0;) {
    PylTheme* theme = handleBlock<PylTheme>(handle, PYL_THEME_SIGNATURE);
    if (!theme) break;
    reportThemeClosed(call, *theme, PYLCALLTYPE_TERMINATE);
    handle = theme->next;
  }
}

bool appDefValid(const PYLAPPDEF* appDef) {
  return appDef && appDef->Signature == PYLAPPDEF_SIGNATURE && appDef->Version >= 1 &&
         appDef->Version <= 3;
}

// Where the service-provider call wants the exit word and the record as used.
struct InitOutputs {
  uint32_t* exitWord = nullptr;
  void* initRecord = nullptr;
};

int32_t initializeBody(ApiCall& call, PYLAPPDEF* appDef, uint32_t initType, HPYL* handle,
                       const InitOutputs& outputs) {
  if (!handle) return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "NULL HPYL handle pointer");
  *handle = 0;
  if (!appDefValid(appDef))
    return refuseArgument(PYLRC_INVALID_APPDEF, 3,
                          "Invalid Signature/Version on PYLAPPDEF structure");
  if (call.context->flags & PYL_CTX_FASTPATH) appDef->Options |= PYLAPPOPT_FASTPATH;
  if (appDef->pSecurity && !pylVerifySecurity(0, appDef->pSecurity)) return 0;
  if (appDef->Version == 3) {
    if (!ilsHandleValid(appDef->hToILS))
      return refuseArgument(PYLRC_INVALID_HANDLE, 6, "ILS Data Access Handle hToILS not valid");
    if (!ilsHandleValid(appDef->hFromILS))
      return refuseArgument(PYLRC_INVALID_HANDLE, 7, "ILS Data Access Handle hFromILS not valid");
  }
  HPYL created = 0;
  PylSetUpRecords records;
  records.initRecord = outputs.initRecord;
  if (!connectionInitialize(initType, appDef, &created, &records)) return 0;
  if (appDef->Version == 3) appDef->hFromILS = records.fromExits;
  if (outputs.exitWord) *outputs.exitWord = records.exitWord;
  *handle = created;
  return 1;
}

int32_t initialize(PYLAPPDEF* appDef, uint32_t initType, HPYL* handle,
                   const InitOutputs& outputs = {}) {
  PYL_API_FUNCTION(apiid::Initialize, "%p, %X, %p", static_cast<void*>(appDef), initType,
                   static_cast<void*>(handle));
  PYL_API_RETURN(runApiCall(kInitialize, 0, [&](ApiCall& call) {
    return initializeBody(call, appDef, initType, handle, outputs);
  }));
}

// The failure trace starts with the first initialisation of the process;
// its failure is not the caller's.
void startFailureTrace() {
  PYLFFDCINIT init{};
  init.Signature = PYLFFDCINIT_SIGNATURE;
  init.Version = 1;
  init.RingSize = 0;
  init.DumpConditions = kDumpOnApiErrors;
  PYLFFDCSTATUS status{};
  pylFfdcInitialize(&init, &status, 0);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylClientInitialize(PYLAPPDEF* appDef, HPYL* handle) {
  startFailureTrace();
  PYL_API_FUNCTION(apiid::ClientInitialize, "(%p,%p)", static_cast<void*>(appDef),
                   static_cast<void*>(handle));
  PYL_API_RETURN(initialize(appDef, static_cast<uint32_t>(PYL_ELEMENT_CLIENT), handle));
}

PYL_EXPORT int32_t pylServerInitialize(PYLAPPDEF* appDef, HPYL* handle) {
  startFailureTrace();
  PYL_API_FUNCTION(apiid::ServerInitialize, "(%p,%p)", static_cast<void*>(appDef),
                   static_cast<void*>(handle));
  PYL_API_RETURN(initialize(appDef, static_cast<uint32_t>(PYL_ELEMENT_SERVER), handle));
}

PYL_EXPORT int32_t pylSPIInitialize(PYLAPPDEF* appDef, uint32_t elementType, HPYL* handle,
                                    uint32_t* exitWord, void* initRecord) {
  startFailureTrace();
  PYL_API_FUNCTION(apiid::SPIInitialize, "%p, %X, %p, %p, %p", static_cast<void*>(appDef),
                   elementType, static_cast<void*>(handle), static_cast<void*>(exitWord),
                   initRecord);
  PYL_API_RETURN(initialize(appDef, elementType, handle, InitOutputs{exitWord, initRecord}));
}

PYL_EXPORT int32_t pylTerminate(HPYL* handle) {
  PYL_API_FUNCTION(apiid::Terminate, "%p", static_cast<void*>(handle));
  if (!handle) {
    if (PylThreadContext* context = contextOfThread(pthread_self()))
      std::memset(static_cast<void*>(&context->errorStatus), 0, sizeof context->errorStatus);
    refuseArgument(PYLRC_INVALID_PARAMETER, 1, "NULL HPYL handle pointer");
    PYL_API_RETURN(0);
  }
  PYL_API_RETURN(runApiCall(kTerminate, *handle, [&](ApiCall& call) {
    const HPYL terminated = call.handle;
    reportOpenThemesClosed(call);
    // The connection's end releases the marks itself: its context may go.
    call.marked = 0;
    pylErrorEndCall(*call.context);
    connectionTerminate(terminated);
    *handle = 0;
    // The thread's context is gone with its last connection.
    if (PylThreadContext* context = contextOfThread(pthread_self())) {
      std::memset(static_cast<void*>(&context->errorStatus), 0, sizeof context->errorStatus);
      context->errorStatus.Status = PYLERRSTAT_MAIN;
    }
    return 1;
  }));
}

}  // extern "C"
