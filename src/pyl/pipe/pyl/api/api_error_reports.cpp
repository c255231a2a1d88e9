// The application's own error reports: running the error profile for an
// exception it describes, and putting an exception message.
#include <cstring>

#include "api/api_checks.h"
#include "api/api_frame.h"
#include "api/api_ids.h"
#include "api/api_put_steps.h"
#include "checks_profiles/parameter_checks.h"
#include "checks_profiles/profiles.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "errors/error_profiles.h"
#include "exceptions/ems_delivery.h"
#include "exceptions/exception_record.h"
#include "logging/pyl_log.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/message_road.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl {
namespace {

constexpr ApiCallTraits kReportError{PYLCALLTYPE_REPORTERROR, PYLGATE_KEEP_QUEUE_NAME, false};
constexpr ApiCallTraits kPutException{PYLCALLTYPE_PUTEXCEPTION, PYLGATE_KEEP_QUEUE_NAME, false};
constexpr uint32_t kAllElementParts = 0x3F;

// The call record takes the theme of the caller's pointer.
int32_t takeTheme(ApiCall& call, HTHEME* theme) {
  if (!theme) return 1;
  PylTheme* block = nullptr;
  if (!pylThemeAccess(call.handle, 0, *theme, &block)) return 0;
  recordCallTheme(call, *theme, *block, true);
  return 1;
}

bool profileOptionsValid(const PYLEPOPT_1& options) {
  return options.Signature == PYLEPOPT_SIGNATURE && options.Version == 1;
}

struct Restriction {
  uint32_t option;
  uint32_t disallowed;
};

constexpr Restriction kReportRestrictions[] = {
    {PYLEPOPT_NO_NOTIFY, PYLDISALLOW_NOTIFY},
    {PYLEPOPT_NO_EMS, PYLDISALLOW_EMS},
    {PYLEPOPT_NO_ALERT, PYLDISALLOW_ALERT},
    {PYLEPOPT_NO_XFORM, PYLDISALLOW_TRANSFORM},
};

// The report's error becomes the thread's, logged as the profile would.
void takeReportedError(PylThreadContext& context, const PYLEXCEPTION& exception) {
  context.errorStatus = exception.ErrorData.Error;
  context.callType = static_cast<uint32_t>(exception.ErrorData.CallType);
  if (context.errorStatus.Status & PYLERRSTAT_SUB) pylLogEvent(&context, &context.errorStatus.Sub);
  if (context.errorStatus.Status & PYLERRSTAT_MAIN)
    pylLogEvent(&context, &context.errorStatus.Main);
}

void applyReportOptions(PYLCALLRECORD& record, PylThreadContext& context,
                        const PYLEPOPT_1& options) {
  const uint32_t bits = options.ErrorOptions;
  if ((bits & PYLEPOPT_USE_PROFILE_NAME) && options.ErrorProfileName[0])
    copyField(record.ErrorProfileName, options.ErrorProfileName);
  for (const Restriction& restriction : kReportRestrictions)
    if (bits & restriction.option) record.DisallowedActions |= restriction.disallowed;
  context.errorActions =
      (bits & PYLEPOPT_USE_DEFAULT_ACTION) && options.DefaultAction ? options.DefaultAction : 0;
}

int32_t reportBody(ApiCall& call, PYLEPOPT_1* options, PYLMSG* message, PYLEXCEPTION* exception,
                   PYLSYNC* sync, HTHEME* theme) {
  if (!takeTheme(call, theme)) return 0;
  PYLPUTCTL control{};
  control.pMessage = message;
  control.pSync = sync;
  control.phTheme = theme;
  if (!pylProfileOnPut(call.handle, &control)) return 0;
  PYLEPOPT_1 defaults{};
  defaults.Signature = PYLEPOPT_SIGNATURE;
  defaults.Version = 1;
  const PYLEPOPT_1& used = options ? *options : defaults;
  if (!profileOptionsValid(used))
    return refuseArgument(PYLRC_INVALID_OPTIONS, 2,
                          "Invalid Signature/Version on Error Profile Options structure");
  if (!pylErrorValidate(call.handle, exception) ||
      !pylCheckPutParms(call.handle, nullptr, &control, 0))
    return 0;
  PylThreadContext& context = *call.context;
  PYLCALLRECORD& record = *callRecordOf(&context);
  takeReportedError(context, *exception);
  if (exception->ErrorData.QueueName[0])
    copyField(record.QueueName, exception->ErrorData.QueueName);
  keepFormatsInStep(*message, control);
  record.ReportMessage = control.pMessage;
  record.Exception = exception;
  record.ReportInProgress = 1;
  applyReportOptions(record, context, used);
  pylErrorProfilePerform(&context);
  if (options) {
    options->DefaultAction = record.Actions;
    options->Actions = record.PerformedActions;
    options->CompCode = context.errorStatus.Main.CompCode;
    options->ReturnCode = context.errorStatus.Main.ReturnCode;
    options->OpType = context.errorStatus.Main.OpType;
    options->Reason = context.errorStatus.Main.Reason;
  }
  record.ReportInProgress = 0;
  return 1;
}

// The parts of the exception the library fills, as the options ask.
PYLERRPROFILE exceptionParts(uint32_t options) {
  PYLERRPROFILE parts{};
  parts.Version = 1;
  parts.VelaConfigFlags = (options & PYLPOPT_EXCVELADATA) ? kAllElementParts : 0;
  parts.SystemConfigFlags = (options & PYLPOPT_EXCSYSDATA) ? 1 : 0;
  parts.TimeFlags = (options & PYLPOPT_EXCTIMESTAMP) ? PYLEPTIME_STAMP : 0;
  return parts;
}

int32_t sendException(ApiCall& call, PYLSERVICE& service, PYLPUTCTL& control,
                      PYLEXCEPTION& exception, PylSendControl& send) {
  const uint32_t options = control.pPutOptions->Options;
  const PYLERRPROFILE parts = exceptionParts(options);
  control.pMessage->MsgType = PYLMSGTYPE_DATAGRAM;
  pylBuildSendCtl(call.handle, &service, &control, control.hTheme, 0, &send);
  PylTheme* theme = handleBlock<PylTheme>(control.hTheme, PYL_THEME_SIGNATURE);
  if ((options & PYLPOPT_INCRETRYCOUNT) && theme) ++theme->retryCount;
  if (options & PYLPOPT_EXCUSERDATA) exception.ExceptionFlags |= PYLEXC_USER_DATA;
  if (options & PYLPOPT_EXCERRDATA) {
    exception.ExceptionFlags |= PYLEXC_ERROR_DATA;
    copyField(exception.ErrorData.QueueName, callRecordOf(call.context)->QueueName);
  }
  pylBuildDefaultException(call.handle, &parts, theme, &exception);
  return pylCorePutException(call.handle, &send, service.ServiceName, control.pMessage, &exception);
}

int32_t putExceptionBody(ApiCall& call, PYLSERVICE* service, PYLMSG* message,
                         PYLEXCEPTION* exception, PYLPUTOPT* options, PYLSYNC* sync,
                         HTHEME* theme) {
  if (theme) callRecordOf(call.context)->Theme = *theme;
  PYLPUTCTL control{};
  control.pMessage = message;
  control.pPutOptions = options;
  control.pSync = sync;
  control.phTheme = theme;
  PYLSERVICE fallback{PYLSERVICE_SIGNATURE, 1, {}, 0};
  if (!service) {
    copyField(fallback.ServiceName, exceptionServiceName(*call.connection).c_str());
    service = &fallback;
  }
  int32_t result = pylProfileOnPut(call.handle, &control) &&
                   pylErrorValidate(call.handle, exception) &&
                   pylCheckPutParms(call.handle, service, &control, PYL_PUT_REQUEST_THEME_DEFAULTS);
  PylSendControl send{};
  if (result) {
    trimTrailingBlanks(service->ServiceName, sizeof service->ServiceName);
    result =
        putThemeSetUp(call, control) && sendException(call, *service, control, *exception, send);
  }
  return endPut(call, control, message, options, send, result);
}

}  // namespace
}  // namespace pyl

using namespace pyl;

extern "C" {

PYL_EXPORT int32_t pylReportError(HPYL handle, PYLEPOPT_1* options, PYLMSG* message,
                                  PYLEXCEPTION* exception, PYLSYNC* sync, HTHEME* theme) {
  PYL_API_FUNCTION(apiid::ReportError, "%lX, %p, %p, %p, %p, %p",
                   static_cast<unsigned long>(handle), static_cast<void*>(options),
                   static_cast<void*>(message), static_cast<void*>(exception),
                   static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kReportError, handle, [&](ApiCall& call) {
    return reportBody(call, options, message, exception, sync, theme);
  }));
}

PYL_EXPORT int32_t pylPutException(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                   PYLEXCEPTION* exception, PYLPUTOPT* options, PYLSYNC* sync,
                                   HTHEME* theme) {
  PYL_API_FUNCTION(
      apiid::PutException, "%lX, %p, %p, %p, %p, %p, %p", static_cast<unsigned long>(handle),
      static_cast<void*>(service), static_cast<void*>(message), static_cast<void*>(exception),
      static_cast<void*>(options), static_cast<void*>(sync), static_cast<void*>(theme));
  PYL_API_RETURN(runApiCall(kPutException, handle, [&](ApiCall& call) {
    return putExceptionBody(call, service, message, exception, options, sync, theme);
  }));
}

}  // extern "C"
