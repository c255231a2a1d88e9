// The get profile step: version 3 working copies, the get profile and the
// force-on/off options.
#include <cstring>

#include "checks_profiles/profile_common.h"
#include "checks_profiles/profile_defaults.h"
#include "checks_profiles/profile_fields.h"
#include "checks_profiles/profiles.h"
#include "checks_profiles/record_migration.h"
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/text_fields.h"
#include "directory/directory_lookups.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kPeeks = PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT | PYLGOPT_PEEKSAME;

const char* pickProfile(const PYLINITPROFILE& init, bool peek, uint32_t peekIndex,
                        uint32_t plainIndex) {
  const char* peekName = initProfileName(init, peekIndex);
  return peek && peekName ? peekName : initProfileName(init, plainIndex);
}

// The connection's default get profile for the call, or null.
const char* connectionGetProfile(const PylConnection* connection, uint32_t callType,
                                 uint32_t options) {
  if (!connection) return nullptr;
  const PYLINITPROFILE& init = connection->initProfile;
  bool peek = options & kPeeks;
  if (callType == PYLCALLTYPE_GETREQUEST)
    return pickProfile(init, peek, PYLINITPROF_PEEK_REQUEST_GET, PYLINITPROF_REQUEST_GET);
  if (callType == PYLCALLTYPE_GETRESPONSE)
    return pickProfile(init, peek, PYLINITPROF_PEEK_RESPONSE_GET, PYLINITPROF_RESPONSE_GET);
  return nullptr;
}

bool isGetCall(uint32_t callType) {
  return callType == PYLCALLTYPE_GETREQUEST || callType == PYLCALLTYPE_GETRESPONSE ||
         callType == PYLCALLTYPE_BRIDGEGET;
}

// The queue of a get is the connection's own input queue.
void recordInputRouteName(const CallParties& parties) {
  PYLCALLRECORD* record = parties.callRecord();
  if (!record || !parties.connection) return;
  const auto* route =
      handleBlock<PylRoute>(parties.connection->routeCache.inputRoute, PYL_ROUTE_SIGNATURE);
  if (route) copyField(record->QueueName, route->routeName);
}

void migrateGet(PYLGETCTL& control, const CallParties& parties) {
  if (isGetCall(parties.callType())) recordInputRouteName(parties);
  if (!control.pSync) {
    fillDefaultSync(control.DefaultSync);
    control.pSync = &control.DefaultSync;
  }
  migrateGetOptions(control.pGetOptions, control.WorkOptions);
  control.pGetOptions = &control.WorkOptions;
  cutTrailingBlanks(control.WorkOptions.APIProfile);
  cutTrailingBlanks(control.WorkOptions.ErrorProfile);
  takeCallErrorProfile(control.WorkOptions.ErrorProfile, parties);
  if (control.WorkOptions.ReceiveOptions & PYLGOPT_RETAINTHEME) control.Flags |= PYLGETCTL_RETAIN;
  if (control.pMessage) {
    control.Flags |= migrateMessage(*control.pMessage, control.WorkMessage);
    control.pMessage = &control.WorkMessage;
    // Nothing received yet.
    control.WorkMessage.MsgLen = -1;
    control.WorkMessage.TagLen = -1;
  }
}

}  // namespace

void presetGetProfile(PYLGETPROFILE& profile) {
  std::memset(static_cast<void*>(&profile), 0, sizeof profile);
  profile.Version = 1;
  profile.WaitLength = -1;
}

void applyGetProfile(const PYLGETPROFILE& profile, PYLGETCTL& control, const CallParties& parties) {
  PYLGETOPT& options = control.WorkOptions;
  auto over = [&](uint32_t bit) { return overrides(profile.ProfileType, profile.FieldMask, bit); };
  if (over(PYLGETPROF_OPTIONS))
    options.ReceiveOptions =
        mergeMaskedOptions(options.ReceiveOptions, profile.Options, profile.OptionsMask);
  else if (profile.ProfileType == PYLPROFILE_DEFAULT &&
           options.ReceiveOptions == PYLOPT_FROM_PROFILE)
    options.ReceiveOptions = profile.Options;
  if (over(PYLGETPROF_WAITLEN) || options.WaitLen == PYL_FROM_PROFILE)
    options.WaitLen = profile.WaitLength;
  applyErrorProfileName(options.ErrorProfile, profile.ErrorProfile, over(PYLGETPROF_ERROR_PROFILE),
                        parties);
  if (over(PYLGETPROF_TRANSTYPE) || control.pSync->Type == PYL_FROM_PROFILE)
    control.pSync->Type = profile.TransactionType;
  if (over(PYLGETPROF_SUBJECT_STYLE)) options.SubjectStyle = profile.SubjectStyle;
}

template <>
struct ProfileDefaults<PYLGETCTL> {
  using Profile = PYLGETPROFILE;
  static void preset(Profile& profile) { presetGetProfile(profile); }
  static const char* connectionDefault(const PylConnection* connection, uint32_t callType,
                                       const PYLGETCTL& control) {
    return connectionGetProfile(connection, callType, control.WorkOptions.ReceiveOptions);
  }
  static bool lookUp(HPYL handle, const char* name, Profile& profile) {
    return pylGetProfileLookUp(handle, name, &profile) != 0;
  }
  static void apply(const Profile& profile, PYLGETCTL& control, const CallParties& parties) {
    applyGetProfile(profile, control, parties);
  }
};

}  // namespace pyl

using namespace pyl;

int32_t pylProfileOnGet(HPYL handle, PYLGETCTL* control) {
  PYL_CORE_FUNCTION(fid::ProfileOnGet, "hPyl=%X control=%p", handle, control);
  migrateGet(*control, callParties(handle));
  int32_t result = pylProfileGetDefaults(handle, control);
  if (result) result = pylProcessGetForceOnOff(handle, control);
  PYL_RETURN(result);
}

int32_t pylProfileGetDefaults(HPYL handle, PYLGETCTL* control) {
  PYL_CORE_STEP(fid::ProfileGetDefaults, "hPyl=%X control=%p", handle, control);
  // The trace belongs to this call's trace record.
  PYL_RETURN(takeProfileDefaults(
      handle, *control, [&](const char* name) { PYL_TRACE_NOTE("Get profile %s", name); }));
}

int32_t pylProcessGetForceOnOff(HPYL handle, PYLGETCTL* control) {
  PYL_CORE_STEP(fid::ProcessGetForceOnOff, "hPyl=%X control=%p", handle, control);
  const PYLGETOPT& options = control->WorkOptions;
  if (options.Signature != PYLGETOPT_SIGNATURE || options.Version <= PYLOPT_VERSION_2)
    PYL_RETURN(1);
  PYL_RETURN(pylProcessForceOnOff(options.ForceOnOptions, options.ForceOffOptions,
                                  options.ReceiveOptions));
}
