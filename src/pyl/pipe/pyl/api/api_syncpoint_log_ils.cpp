// Syncpoint and queue deletion, log and alert, inline-service data.
#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "checks_profiles/parameter_checks.h"
#include "core/ils_data.h"
#include "core/record_error.h"
#include "core/route_names.h"
#include "ete/ete_reporting.h"
#include "logging/pyl_log.h"
#include "pyl/pyl_options.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/queue_layer.h"
#include "routes/transport_manager.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr uint32_t kLocalSubnetOnly = 0x8;

int32_t syncpointBody(ApiCall& call, PYLSYNC* sync, uint32_t action, const char* onlyLocal) {
  if (!sync || sync->Signature != PYLSYNC_SIGNATURE)
    return refuseArgument(PYLRC_INVALID_SYNCTYPE, 2, "Invalid Signature on PYLSYNC structure");
  if (sync->Type != PYLSYNC_LOCAL) return refuseArgument(PYLRC_INVALID_SYNCTYPE, 3, onlyLocal);
  return pylQueueSyncpoint(call.handle, action, sync);
}

int32_t logBody(ApiCall& call, PYLLOGDATA* log, int toFile) {
  return pylLogValidate(log) && pylDoWriteLog(call.context, log, toFile);
}

bool ilsOptionsValid(const PYLILSOPT* options) {
  return options && options->Signature == PYLILSOPT_SIGNATURE;
}

int32_t setIlsBody(PYLILSOPT* options, HPYLILS* handle) {
  if (!ilsOptionsValid(options))
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Invalid Signature or NULL PYLILSOPT structure");
  if (options->DataBuf.pBuffer && !pylVerifyBuffer(0, &options->DataBuf, 0)) return 0;
  if (!handle)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Supplied HPYLILS handle pointer is NULL");
  if (options->DataBuf.BufLen < options->DataLen)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 3, "Supplied data buffer is not large enough");
  if (options->ILSType != PYLILSTYPE_SERVICE && options->ILSType != PYLILSTYPE_XPTDATA)
    return refuseArgument(PYLRC_INVALID_PARAMETER, 4,
                          "Inline service type is not SERVICE or XPTDATA");
  const bool create = *handle == 0;
  HPYLILS target = *handle;
  PYLILSDATA* block = nullptr;
  // A new block comes listed on the calling thread.
  if (!pylILSDataAccess(create ? PYLILS_CREATE : 0, &target, &block)) return 0;
  int32_t result = 1;
  if (options->DataBuf.pBuffer)
    result = pylILSDataSetBuff(block, options->ILSType, options->Method, options->Options,
                               &options->DataBuf, options->DataLen);
  else if (options->Options & PYLIOPT_REPLACE)
    pylILSDataClear(block, options->ILSType, options->Method);
  else
    result = refuseArgument(PYLRC_INVALID_OPTIONS, 4, "Unknown SetILS option");
  // A new handle goes back even when the store failed: the caller closes it.
  if (create) *handle = target;
  return result;
}

int32_t getIlsBody(PYLILSOPT* options, HPYLILS handle) {
  if (!ilsOptionsValid(options))
    return refuseArgument(PYLRC_INVALID_PARAMETER, 1,
                          "Invalid Signature or NULL PYLILSOPT structure");
  if (handle == 0)
    return refuseArgument(PYLRC_INVALID_HANDLE, 2, "Supplied HPYLILS handle is NULL");
  PYLILSDATA* block = nullptr;
  if (!pylILSDataAccess(0, &handle, &block)) return 0;
  if (!pylVerifyBuffer(0, &options->DataBuf, PYLVBUF_OWNER_CHECK)) return 0;
  uint32_t type = options->ILSType;
  uint32_t method = options->Method;
  uint32_t length = 0;
  if (!pylILSDataGetBuff(block, &type, &method, options->Options, &options->DataBuf, &length))
    return 0;
  options->ILSType = type;
  options->Method = method;
  options->DataLen = length;
  return 1;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylCommit(HPYL handle, PYLSYNC* sync) {
  PYL_API_FUNCTION(apiid::Commit, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(sync));
  constexpr ApiCallTraits kCommit{PYLCALLTYPE_COMMIT, 0, true};
  PYL_API_RETURN(runApiCall(kCommit, handle, [&](ApiCall& call) {
    return syncpointBody(call, sync, PYLSYNCTYPE_COMMIT, "Commit only permitted for PYLSYNC_LOCAL");
  }));
}

PYL_EXPORT int32_t pylRollback(HPYL handle, PYLSYNC* sync) {
  PYL_API_FUNCTION(apiid::Rollback, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(sync));
  constexpr ApiCallTraits kRollback{PYLCALLTYPE_ROLLBACK, 0, true};
  PYL_API_RETURN(runApiCall(kRollback, handle, [&](ApiCall& call) {
    return syncpointBody(call, sync, PYLSYNCTYPE_ROLLBACK,
                         "Rollback only permitted for PYLSYNC_LOCAL");
  }));
}

PYL_EXPORT int32_t pylDeleteQueue(HPYL handle, char* queueName) {
  PYL_API_FUNCTION(apiid::DeleteQueue, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(queueName));
  constexpr ApiCallTraits kDelete{PYLCALLTYPE_DELETESTORAGEQ, 0, true};
  PYL_API_RETURN(runApiCall(kDelete, handle, [&](ApiCall& call) -> int32_t {
    if (!queueName) return refuseArgument(PYLRC_INVALID_PARAMETER, 2, "Supplied Q name is NULL");
    return pylRouteCheckName(call.handle, queueName, kLocalSubnetOnly) &&
           pylQueueDelete(call.handle, queueName, 0);
  }));
}

PYL_EXPORT int32_t pylWriteLog(PYLLOGDATA* log) {
  PYL_API_FUNCTION(apiid::WriteLog, "%p", static_cast<void*>(log));
  constexpr ApiCallTraits kWriteLog{PYLCALLTYPE_WRITELOG, PYLGATE_NO_HANDLE, true};
  PYL_API_RETURN(runApiCall(kWriteLog, 0, [&](ApiCall& call) { return logBody(call, log, 1); }));
}

PYL_EXPORT int32_t pylWriteSysLog(PYLLOGDATA* log) {
  PYL_API_FUNCTION(apiid::WriteSysLog, "%p", static_cast<void*>(log));
  constexpr ApiCallTraits kWriteSysLog{PYLCALLTYPE_WRITESYSLOG, PYLGATE_NO_HANDLE, true};
  PYL_API_RETURN(runApiCall(kWriteSysLog, 0, [&](ApiCall& call) { return logBody(call, log, 0); }));
}

PYL_EXPORT int32_t pylSendAlert(HPYL handle, PYLLOGDATA* alert) {
  PYL_API_FUNCTION(apiid::SendAlert, "%lX, %p", static_cast<unsigned long>(handle),
                   static_cast<void*>(alert));
  constexpr ApiCallTraits kSendAlert{PYLCALLTYPE_SENDALERT, 0, true};
  PYL_API_RETURN(runApiCall(kSendAlert, handle, [&](ApiCall& call) -> int32_t {
    return pylLogValidate(alert) && pylEteReportAlert(call.context, alert);
  }));
}

PYL_EXPORT int32_t pylSetILSData(PYLILSOPT* options, HPYLILS* handle) {
  PYL_API_FUNCTION(apiid::SetILSData, "%p, %p", static_cast<void*>(options),
                   static_cast<void*>(handle));
  constexpr ApiCallTraits kSetIls{PYLCALLTYPE_SETILSDATA, PYLGATE_NO_HANDLE, true};
  PYL_API_RETURN(runApiCall(kSetIls, 0, [&](ApiCall&) { return setIlsBody(options, handle); }));
}

PYL_EXPORT int32_t pylGetILSData(PYLILSOPT* options, HPYLILS handle) {
  PYL_API_FUNCTION(apiid::GetILSData, "%p, %lX", static_cast<void*>(options),
                   static_cast<unsigned long>(handle));
  constexpr ApiCallTraits kGetIls{PYLCALLTYPE_GETILSDATA, PYLGATE_NO_HANDLE, true};
  PYL_API_RETURN(runApiCall(kGetIls, 0, [&](ApiCall&) { return getIlsBody(options, handle); }));
}

}  // extern "C"
