// Put, get and initialisation profiles: the named directory entries that
// fill in what a caller left to the profile (type default) or replace the
// fields they name (type override). Each returns 1, or 0 with the error
// recorded.
#pragma once

#include <cstdint>

#include "checks_profiles/put_get_control.h"
#include "core/call_parties.h"
#include "pyl/pyl_appdef.h"
#include "pyl/pyl_profiles.h"

namespace pyl {
struct PylThreadContext;
}

// The initialisation record of a connection's set-up: the element type in
// the low 16 bits of its word, the application definition (the caller's,
// then the checked version 3 copy held here).
struct PylInitRecord {
  uint32_t ElementType;
  PYLAPPDEF* AppDef;
  PYLAPPDEF Copy;
};

// Put: migrates the caller's records into the control record, applies the
// put profile and the force-on/off options.
int32_t pylProfileOnPut(HPYL handle, PYLPUTCTL* control);
int32_t pylProfilePutDefaults(HPYL handle, PYLPUTCTL* control);
int32_t pylProcessPutForceOnOff(HPYL handle, PYLPUTCTL* control);
// Bits of forceOn missing from options, or of forceOff present in them.
int32_t pylProcessForceOnOff(uint32_t forceOn, uint32_t forceOff, uint32_t options);
// Writes the outputs back into the caller's records, releases what the
// profile supplied and settles the theme. sendOptions: the put options the
// send worked on, or null when nothing was sent.
void pylProfilePutCleanUp(HPYL handle, pyl::PylThreadContext* context, PYLPUTCTL* control,
                          PYLMSG* callerMessage, PYLPUTOPT* callerOptions,
                          const PYLPUTOPT* sendOptions);

// Get: the same for a get.
int32_t pylProfileOnGet(HPYL handle, PYLGETCTL* control);
int32_t pylProfileGetDefaults(HPYL handle, PYLGETCTL* control);
int32_t pylProcessGetForceOnOff(HPYL handle, PYLGETCTL* control);
// receiveOptions: the get options the receive worked on, or null.
void pylProfileGetCleanUp(HPYL handle, pyl::PylThreadContext* context, PYLGETCTL* control,
                          PYLMSG* callerMessage, PYLGETOPT* callerOptions,
                          const PYLGETOPT* receiveOptions);

// Initialisation: checks and copies the application definition into the
// record and the connection.
int32_t pylCheckAppDef(HPYL handle, PylInitRecord* record);
// Applies the initialisation profile and stores the outcome in the
// connection.
int32_t pylProfileOnInit(HPYL handle, PylInitRecord* record);
int32_t pylProfileInitDefaults(HPYL handle, PylInitRecord* record);

namespace pyl {

// The values a profile lookup leaves when the entry has none.
void presetPutProfile(PYLPUTPROFILE& profile);
void presetGetProfile(PYLGETPROFILE& profile);

// Apply a looked-up (or preset) profile to the working records.
void applyPutProfile(const PYLPUTPROFILE& profile, PYLPUTCTL& control, const CallParties& parties);
void applyGetProfile(const PYLGETPROFILE& profile, PYLGETCTL& control, const CallParties& parties);
void applyInitProfile(const PYLINITPROFILE& profile, PylInitRecord& record);

}  // namespace pyl
