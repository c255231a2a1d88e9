// Version 3 working copies of the caller's message and option records.
// Older versions are copied over the defaults, field by field of their own
// layout; a record the checks will refuse is copied no further than its
// signature and version, so that nothing beyond a caller's record is read.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"

namespace pyl {

// Fills the working message; returns PYLCTL_MSG_V1, PYLCTL_MSG_V2 or 0.
uint32_t migrateMessage(const PYLMSG& caller, PYLMSG& work);

// Fills the working options from the caller's, or the defaults (options
// from the profile) when there are none.
void migratePutOptions(const PYLPUTOPT* caller, PYLPUTOPT& work);
void migrateGetOptions(const PYLGETOPT* caller, PYLGETOPT& work);

// True when a record carries the signature and one of versions 1 to 3 (a
// version 0 counts as the current layout, as the message check does).
bool knownVersion(uint32_t signature, uint32_t version, uint32_t expectedSignature);

}  // namespace pyl
