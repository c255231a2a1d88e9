// Defaults from the profile: one algorithm for the put and the get record.
#pragma once

#include <cstdint>

#include "checks_profiles/profile_common.h"
#include "core/connection.h"
#include "pyl/pyl_types.h"

namespace pyl {

// What the algorithm needs of one call record; specialised beside each
// record (PYLPUTCTL, PYLGETCTL) with Profile, preset, connectionDefault,
// lookUp and apply.
template <typename Control>
struct ProfileDefaults;

// Fills the call's working record from a profile: the connection's default
// for the call or the caller's (see chooseProfileName), looked up when there
// is one; without one the presets apply. noteName sees the name looked up.
// 1, or 0 when the look-up failed.
template <typename Control, typename NoteName>
int32_t takeProfileDefaults(HPYL handle, Control& control, const NoteName& noteName) {
  using Side = ProfileDefaults<Control>;
  CallParties parties = callParties(handle);
  typename Side::Profile profile;
  Side::preset(profile);
  const uint32_t initType = parties.connection ? parties.connection->initProfile.ProfileType : 0;
  char name[PYL_TEXT_FIELD + 1];
  profileNameField(
      chooseProfileName(Side::connectionDefault(parties.connection, parties.callType(), control),
                        control.WorkOptions.APIProfile, initType),
      name);
  if (name[0] != '\0') {
    noteName(name);
    if (!Side::lookUp(handle, name, profile)) return 0;
  }
  Side::apply(profile, control, parties);
  return 1;
}

}  // namespace pyl
