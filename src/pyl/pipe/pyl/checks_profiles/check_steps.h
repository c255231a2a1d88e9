// Steps the put and get checks share.
#pragma once

#include <cstdint>

#include "core/call_parties.h"
#include "pyl/pyl_options.h"

namespace pyl {

// pylVerifySync; on success the sync record becomes the failed-sync record
// of an application call.
int32_t verifySyncForCall(HPYL handle, PYLSYNC* sync, const CallParties& parties);

// Both inline-service data handles, each when not 0: hToILS at
// toPosition, hFromILS at toPosition + 1.
int32_t checkIlsHandles(HPYLILS toIls, HPYLILS fromIls, int32_t toPosition);

// The restriction options as disallowed actions of an application call.
void disallowActions(const CallParties& parties, bool noEms, bool noNotify, bool noErrorProfile);

// pylVerifySecurity when a security definition is given.
int32_t verifyOptionalSecurity(HPYL handle, const PYLSECDEF* security);

}  // namespace pyl
