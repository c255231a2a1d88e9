// Rules the put, get and initialisation profiles share.
#pragma once

#include <cstdint>

#include "core/call_parties.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_profiles.h"

namespace pyl {

// A profile of type override decides the field of this mask bit.
inline bool overrides(uint32_t profileType, uint32_t fieldMask, uint32_t bit) {
  return profileType == PYLPROFILE_OVERRIDE && (fieldMask & bit);
}

// The options mask's bits from the profile, the others kept.
inline uint32_t mergeMaskedOptions(uint32_t options, uint32_t profileOptions, uint32_t mask) {
  return (options & ~mask) | (profileOptions & mask);
}

// The sync record a call without one works on: its type from the profile.
void fillDefaultSync(PYLSYNC& sync);

// A named error profile of the caller's options becomes the error profile
// of an application call.
void takeCallErrorProfile(const char (&name)[PYL_TEXT_FIELD], const CallParties& parties);

// The profile to look up: the connection's default when the
// initialisation profile is an override or the caller names none;
// otherwise the caller's. Null for none.
const char* chooseProfileName(const char* connectionDefault, const char* apiProfile,
                              uint32_t initProfileType);

// The profile's error profile name replaces the caller's when the profile
// decides it or the caller named none; an application call takes it too.
void applyErrorProfileName(char (&target)[PYL_TEXT_FIELD],
                           const char (&profileName)[PYL_TEXT_FIELD], bool overridden,
                           const CallParties& parties);

// Looks up a profile name of at most PYL_TEXT_FIELD characters, cut of its
// trailing blanks, into a terminated field.
void profileNameField(const char* name, char (&field)[PYL_TEXT_FIELD + 1]);

}  // namespace pyl
