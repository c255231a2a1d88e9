// Settling the actions of a failed call: the profile's, or the defaults the
// core chose, less those the situation does not allow.
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "errors/error_function_ids.h"
#include "errors/error_profiles.h"
#include "pyl/pyl_exception.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kAnyEms = PYLACTION_EMS | PYLACTION_EMSRAW;

struct ActionRule {
  uint32_t bits;
  const char* requested;
  const char* dropped;
  bool (*allowed)(const PYLCALLRECORD&);
};

constexpr ActionRule kRules[] = {
    {PYLACTION_LOG, "LOG action requested", "LOG action disallowed",
     [](const PYLCALLRECORD& r) { return r.UserLogData != nullptr; }},
    {PYLACTION_SYSLOG, "System LOG action requested", "System LOG action disallowed",
     [](const PYLCALLRECORD& r) { return r.SystemLogData != nullptr; }},
    {PYLACTION_ALERT, "ALERT action requested", "ALERT action disallowed",
     [](const PYLCALLRECORD& r) {
       return r.AlertData != nullptr && !(r.DisallowedActions & PYLDISALLOW_ALERT);
     }},
    {PYLACTION_RESET, "RESET action requested", "RESET action disallowed",
     [](const PYLCALLRECORD& r) {
       return r.Exception && (r.Exception->ErrorData.Error.Status & PYLERRSTAT_MAIN);
     }},
    {PYLACTION_NOTIFY, "NOTIFY action requested", "NOTIFY action disallowed",
     [](const PYLCALLRECORD& r) { return !(r.DisallowedActions & PYLDISALLOW_NOTIFY); }},
    {kAnyEms, "EMS action requested", "EMS & EMSRAW actions disallowed",
     [](const PYLCALLRECORD& r) { return !(r.DisallowedActions & PYLDISALLOW_EMS); }},
    {PYLACTION_EMSRAW, nullptr, "EMSRAW action disallowed",
     [](const PYLCALLRECORD& r) {
       return r.MessageData.pRawData != nullptr && r.MessageData.RawDataLen != 0;
     }},
};

// Takes a name of the profile into the record when it names one.
void takeName(char (&target)[PYL_PROFILE_NAME_SIZE], const char (&name)[PYL_PROFILE_NAME_SIZE],
              const char* note) {
  if (name[0] == '\0') return;
  copyField(target, name);
  PYL_TRACE_FUNCTION_NO_ARGS();
  PYL_TRACE_NOTE(note, target);
}

// The parts the exception carries, as the profile asks for them.
uint32_t exceptionParts(const PYLERRPROFILE& profile, const PYLEXCEPTION& exception) {
  uint32_t flags = 0;
  if (profile.TimeFlags) flags |= PYLEXC_TIMESTAMP;
  if (profile.VelaConfigFlags) flags |= PYLEXC_VELA_CONFIG;
  if (profile.SystemConfigFlags) flags |= PYLEXC_SYSTEM_CONFIG;
  if (profile.ErrorFlags) flags |= PYLEXC_ERROR_DATA;
  if (exception.UserData.UserBufLen != 0) flags |= PYLEXC_USER_DATA;
  return flags;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylErrorBuildActions(HPYL handle, PYLCALLRECORD* record, const PYLERRPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::ErrorBuildActions, "hPyl=%X record=%p", handle,
                    static_cast<void*>(record));
  const PylConnection* connection = resolveConnection(handle);
  if (!record || !profile || !connection) return;
  uint32_t actions = profile->ActionFlags;
  if (actions) {
    PYL_TRACE_NOTE("Requested actions from Error Profile:[%X]", actions);
  } else {
    actions = connection->context->errorActions;
    PYL_TRACE_NOTE("Using default actions:[%X]", actions);
  }
  record->Actions = actions;
  record->RequestedActions = actions;
  if (actions & PYLACTION_NULL) {
    PYL_TRACE_NOTE("NULL action requested");
    record->PerformedActions = PYLACTION_NULL;
    record->Actions = 0;
    return;
  }
  if (actions & PYLACTION_NOTIFY)
    takeName(record->NotifyApiProfile, profile->NotifyApiProfile, "Notify API ProfileName is [%s]");
  const bool ems = actions & kAnyEms;
  if (ems) {
    takeName(record->EmsApiProfile, profile->EmsApiProfile, "EMS API ProfileName is [%s]");
    takeName(record->EmsService, profile->EmsService, "EMS ServiceName is [%s]");
  }
  for (const ActionRule& rule : kRules) {
    if (!(record->Actions & rule.bits)) continue;
    if (rule.requested) PYL_TRACE_NOTE("%s", rule.requested);
    if (rule.allowed(*record)) continue;
    PYL_TRACE_NOTE("%s", rule.dropped);
    record->Actions &= ~rule.bits;
  }
  if (ems && record->Exception)
    record->Exception->ExceptionFlags = exceptionParts(*profile, *record->Exception);
}
