/*
 * Makes the small decisions that profile handling shares: which profile name to look up, when a
 * profile's error profile name displaces the caller's, and whether the option bits satisfy the
 * force masks. The name helpers write into fixed-size fields, and the two that deal with error
 * profiles also copy the name into the application call's record when there is one. The force
 * check expects options that the profile has already been merged into, so it has to run last.
 */
#include "checks_profiles/profile_common.h"

#include <cstdio>
#include <cstring>

#include "checks_profiles/profiles.h"
#include "core/api_error.h"
#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/text_fields.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

void fillDefaultSync(PYLSYNC& sync) { sync = PYLSYNC{PYLSYNC_SIGNATURE, 1, 0, PYL_FROM_PROFILE}; }

void takeCallErrorProfile(const char (&name)[PYL_TEXT_FIELD], const CallParties& parties) {
  PYLCALLRECORD* record = parties.applicationRecord();
  if (record && name[0] != '\0') copyField(record->ErrorProfileName, name);
}

const char* chooseProfileName(const char* connectionDefault, const char* apiProfile,
                              uint32_t initProfileType) {
  // Without a connection default the caller's name is returned even for an override, possibly as
  // an empty string, which takeProfileDefaults treats as no profile.
  bool takeDefault =
      connectionDefault && (initProfileType == PYLPROFILE_OVERRIDE ||
                            (initProfileType == PYLPROFILE_DEFAULT && apiProfile[0] == '\0'));
  return takeDefault ? connectionDefault : apiProfile;
}

void applyErrorProfileName(char (&target)[PYL_TEXT_FIELD],
                           const char (&profileName)[PYL_TEXT_FIELD], bool overridden,
                           const CallParties& parties) {
  // An override copies even an empty name and so can clear the caller's; otherwise the target must
  // be empty and the profile must have a name.
  if (!overridden && !(target[0] == '\0' && profileName[0] != '\0')) return;
  std::memcpy(target, profileName, PYL_TEXT_FIELD);
  if (PYLCALLRECORD* record = parties.applicationRecord())
    copyField(record->ErrorProfileName, profileName);
}

void profileNameField(const char* name, char (&field)[PYL_TEXT_FIELD + 1]) {
  if (name)
    copyTrimmedField(field, name);
  else
    std::memset(field, 0, sizeof field);
}

}  // namespace pyl

using namespace pyl;

int32_t pylProcessForceOnOff(uint32_t forceOn, uint32_t forceOff, uint32_t options) {
  PYL_CORE_STEP(fid::ProcessForceOnOff, "on=%X off=%X options=%X", forceOn, forceOff, options);
  char text[64];
  // The expression x & -x keeps the lowest set bit, so the text names one option: forceOn 6 with
  // options 1 leaves 6 missing and reports 2.
  if (uint32_t missing = forceOn & ~options) {
    std::snprintf(text, sizeof text, "Required option (%x) not set: Check profile",
                  missing & -missing);
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 1, text);
    PYL_RETURN(0);
  }
  // A bit present in both masks cannot pass: clear, it fails the test above; set, it fails here.
  if (uint32_t present = forceOff & options) {
    std::snprintf(text, sizeof text, "Non-required option (%x) is set on: Check profile",
                  present & -present);
    PYL_RECORD_API_ERROR(PYLRC_INVALID_OPTIONS, 2, text);
    PYL_RETURN(0);
  }
  PYL_RETURN(1);
}
