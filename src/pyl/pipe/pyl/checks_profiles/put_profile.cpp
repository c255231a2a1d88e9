// The put profile step: version 3 working copies, the put profile and the
// force-on/off options.
#include <cstring>

#include "checks_profiles/profile_common.h"
#include "checks_profiles/profile_defaults.h"
#include "checks_profiles/profile_fields.h"
#include "checks_profiles/profiles.h"
#include "checks_profiles/record_migration.h"
#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/text_fields.h"
#include "core/zero_fill.h"
#include "directory/directory_lookups.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The connection's default put profile for the call, or null.
const char* connectionPutProfile(const PylConnection* connection, uint32_t callType,
                                 uint32_t options) {
  if (!connection) return nullptr;
  const PYLINITPROFILE& init = connection->initProfile;
  if (callType == PYLCALLTYPE_PUTREQUEST) {
    // A datagram sent by a request put prefers the datagram profile name, but falls back to the
    // request name when the initialisation profile supplies no datagram name.
    const char* datagram = initProfileName(init, PYLINITPROF_DATAGRAM_PUT);
    if (datagram && (options & PYLPOPT_DATAGRAM)) return datagram;
    return initProfileName(init, PYLINITPROF_REQUEST_PUT);
  }
  if (callType == PYLCALLTYPE_PUTRESPONSE) return initProfileName(init, PYLINITPROF_RESPONSE_PUT);
  // Other call types have no connection default, so only a name in the caller's own options leads
  // to a look-up.
  return nullptr;
}

// PYL_FROM_PROFILE in a field means the caller left it open. Such a field is filled whatever the
// profile's type, and also from the presets when no profile was looked up; any other value gives
// way only to an override.
void replaceIfAsked(int32_t& field, int32_t profileValue, bool overridden) {
  if (overridden || field == PYL_FROM_PROFILE) field = profileValue;
}

// The first subject of the working options, when the list is sound enough
// to be written.
PYLSUBJECT* firstSubject(const PYLPUTOPT& options) {
  PYLPSLIST* list = options.pSubjects;
  if (!list || list->Signature != PYLPSLIST_SIGNATURE || list->Version < 1 || list->Count < 1)
    return nullptr;
  return &list->Subjects[0];
}

// Writes the profile's subject over the text that the first subject points to. SubjectLen is taken
// as the room available: a profile subject of 12 characters is skipped when SubjectLen is 10. No
// terminator is written, since the text goes by length.
void applySubject(const PYLPUTPROFILE& profile, const PYLPUTOPT& options) {
  char subject[PYLPROFILE_SUBJECT_ROOM];
  std::memcpy(subject, profile.Subject, sizeof subject);
  // Terminates the local copy so that the trimming and strlen below stay inside it, even if the
  // profile's field is filled to its end.
  subject[PYL_SUBJECT_MAX] = '\0';
  cutTrailingBlanks(subject);
  size_t length = std::strlen(subject);
  PYLSUBJECT* first = firstSubject(options);
  if (!first || first->Signature != PYLSUBJECT_SIGNATURE || first->Version < 1 ||
      !first->pSubject || first->SubjectLen < length)
    return;
  std::memcpy(first->pSubject, subject, length);
}

void applySubjectStyle(const PYLPUTPROFILE& profile, const PYLPUTOPT& options) {
  PYLSUBJECT* first = firstSubject(options);
  // The stated list length must cover a whole subject entry before its style is written.
  if (first && options.PSListLength >= PYLPSLIST_ONE_SUBJECT_SIZE)
    first->SubjectStyle = profile.SubjectStyle;
}

// Takes over the descriptor, not the bytes, so the message then points at the profile's buffer.
// BufLen becomes the message length as well.
void takeProfileData(const PYLBUFFER& data, PYLBUFFER& buffer, int32_t& length) {
  buffer = data;
  length = static_cast<int32_t>(data.BufLen);
}

// Points the control record at working copies that live inside it, so the record must not be moved
// or copied while those pointers are in use.
void migratePut(PYLPUTCTL& control, const CallParties& parties) {
  if (!control.pSync) {
    fillDefaultSync(control.DefaultSync);
    control.pSync = &control.DefaultSync;
  }
  migratePutOptions(control.pPutOptions, control.WorkOptions);
  control.pPutOptions = &control.WorkOptions;
  // Trimming comes before any test for an empty name: a field holding only blanks becomes empty
  // and counts as no name, both in takeCallErrorProfile and in chooseProfileName.
  cutTrailingBlanks(control.WorkOptions.APIProfile);
  cutTrailingBlanks(control.WorkOptions.ErrorProfile);
  takeCallErrorProfile(control.WorkOptions.ErrorProfile, parties);
  // Noted before the profile is applied, so the flag reflects the caller's own request even if an
  // override later changes the options.
  if (control.WorkOptions.Options & PYLPOPT_FREEBUFFER) control.Flags |= PYLPUTCTL_FREEBUFFER;
  if (control.pMessage) {
    control.Flags |= migrateMessage(*control.pMessage, control.WorkMessage);
    control.pMessage = &control.WorkMessage;
  } else {
    // pMessage stays null here. The profile is then skipped, and pylVerifyMessage is what reports
    // the absent message.
    std::memset(static_cast<void*>(&control.WorkMessage), 0, sizeof control.WorkMessage);
  }
}

}  // namespace

// The zeroed FieldMask means that presets override nothing; they only fill what was left open.
// They are also set before a look-up.
void presetPutProfile(PYLPUTPROFILE& profile) {
  zeroRecord(profile);
  profile.Version = 1;
  profile.Priority = -1;
  profile.Format = PYLFMT_STRING;
  profile.Expiry = -1;
  profile.CodePage = -1;
  profile.Encoding = 1;
}

// Needs a message and a sync record in place: migratePut supplies the sync record, and
// pylProfileOnPut skips the profile when there is no message.
void applyPutProfile(const PYLPUTPROFILE& profile, PYLPUTCTL& control, const CallParties& parties) {
  PYLPUTOPT& options = control.WorkOptions;
  PYLMSG& message = *control.pMessage;
  auto over = [&](uint32_t bit) { return overrides(profile.ProfileType, profile.FieldMask, bit); };
  // An override changes only the bits in the profile's mask: options 5 with profile options 2 and
  // mask 3 give 6. A default profile replaces the whole word, and only when it equals
  // PYLOPT_FROM_PROFILE.
  if (over(PYLPUTPROF_OPTIONS))
    options.Options = mergeMaskedOptions(options.Options, profile.Options, profile.OptionsMask);
  else if (profile.ProfileType == PYLPROFILE_DEFAULT && options.Options == PYLOPT_FROM_PROFILE)
    options.Options = profile.Options;
  replaceIfAsked(message.Priority, profile.Priority, over(PYLPUTPROF_PRIORITY));
  replaceIfAsked(message.Persistence, profile.Persistence, over(PYLPUTPROF_PERSISTENCE));
  replaceIfAsked(message.Feedback, profile.Feedback, over(PYLPUTPROF_FEEDBACK));
  replaceIfAsked(message.Expiry, profile.Expiry, over(PYLPUTPROF_EXPIRY));
  replaceIfAsked(message.CodePage, profile.CodePage, over(PYLPUTPROF_CODEPAGE));
  replaceIfAsked(message.Encoding, profile.Encoding, over(PYLPUTPROF_ENCODING));
  replaceIfAsked(message.Format, profile.Format, over(PYLPUTPROF_FORMAT));
  // Text has no from-profile value, so an empty name plays that part. An override copies the name
  // even when the profile's is empty.
  if (over(PYLPUTPROF_FORMAT_NAME) ||
      (message.FormatName[0] == '\0' && profile.FormatName[0] != '\0'))
    std::memcpy(message.FormatName, profile.FormatName, PYL_TEXT_FIELD);
  applyErrorProfileName(options.ErrorProfile, profile.ErrorProfile, over(PYLPUTPROF_ERROR_PROFILE),
                        parties);
  // A sync record made by fillDefaultSync holds PYL_FROM_PROFILE, so this is where it gets its
  // type.
  replaceIfAsked(control.pSync->Type, profile.TransactionType, over(PYLPUTPROF_TRANSTYPE));
  if (over(PYLPUTPROF_MSG_DATA)) {
    takeProfileData(profile.MessageData, message.MsgBuffer, message.MsgLen);
    // Marks the data as the profile's, so that the clean-up can tell it from a buffer of the
    // caller's.
    control.Flags |= PYLPUTCTL_PROFILE_MSG;
  }
  if (over(PYLPUTPROF_TAG_DATA)) {
    takeProfileData(profile.TagData, message.TagBuffer, message.TagLen);
    control.Flags |= PYLPUTCTL_PROFILE_TAG;
  }
  if (over(PYLPUTPROF_SUBJECT)) applySubject(profile, options);
  if (over(PYLPUTPROF_SUBJECT_STYLE)) applySubjectStyle(profile, options);
  if (over(PYLPUTPROF_PSOPTIONS)) options.PSOptions = profile.PubSubOptions;
}

// Must stand ahead of pylProfilePutDefaults, whose use of takeProfileDefaults needs this
// specialisation to be declared already.
template <>
struct ProfileDefaults<PYLPUTCTL> {
  using Profile = PYLPUTPROFILE;
  static void preset(Profile& profile) { presetPutProfile(profile); }
  static const char* connectionDefault(const PylConnection* connection, uint32_t callType,
                                       const PYLPUTCTL& control) {
    return connectionPutProfile(connection, callType, control.WorkOptions.Options);
  }
  static bool lookUp(HPYL handle, const char* name, Profile& profile) {
    return pylPutProfileLookUp(handle, name, &profile) != 0;
  }
  static void apply(const Profile& profile, PYLPUTCTL& control, const CallParties& parties) {
    applyPutProfile(profile, control, parties);
  }
};

}  // namespace pyl

using namespace pyl;

// The order matters: the profile works on the migrated copies, and the force check judges the
// options after the profile has changed them. A failed look-up skips the force check, while a put
// without a message still goes through it.
int32_t pylProfileOnPut(HPYL handle, PYLPUTCTL* control) {
  PYL_CORE_FUNCTION(fid::ProfileOnPut, "hPyl=%X control=%p", handle, control);
  CallParties parties = callParties(handle);
  migratePut(*control, parties);
  int32_t result = 1;
  if (control->pMessage) result = pylProfilePutDefaults(handle, control);
  if (result) result = pylProcessPutForceOnOff(handle, control);
  PYL_RETURN(result);
}

int32_t pylProfilePutDefaults(HPYL handle, PYLPUTCTL* control) {
  PYL_CORE_STEP(fid::ProfilePutDefaults, "hPyl=%X control=%p", handle, control);
  // The trace belongs to this call's trace record.
  PYL_RETURN(takeProfileDefaults(
      handle, *control, [&](const char* name) { PYL_TRACE_NOTE("Put profile %s", name); }));
}

int32_t pylProcessPutForceOnOff(HPYL handle, PYLPUTCTL* control) {
  PYL_CORE_STEP(fid::ProcessPutForceOnOff, "hPyl=%X control=%p", handle, control);
  const PYLPUTOPT& options = control->WorkOptions;
  // The force masks are read only from options later than version 2; earlier ones pass with 1.
  if (options.Signature != PYLPUTOPT_SIGNATURE || options.Version <= PYLOPT_VERSION_2)
    PYL_RETURN(1);
  PYL_RETURN(
      pylProcessForceOnOff(options.ForceOnOptions, options.ForceOffOptions, options.Options));
}
