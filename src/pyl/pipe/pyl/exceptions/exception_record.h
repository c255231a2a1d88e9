// The exception record's default form, its check and its completion from
// the state of the calling thread and connection.
#pragma once

#include <cstdint>

#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_exception.h"
#include "pyl/pyl_types.h"

namespace pyl {

struct PylTheme;

// Signature, version 2, no flags, zero time stamp, version 1 in each of the
// four parts, everything else 0 or empty.
void defaultException(PYLEXCEPTION& exception);

}  // namespace pyl

// 1 when the record may be used; else 0 with the error recorded: a missing
// record or a wrong signature or version, user data lengths outside the
// buffer, a buffer descriptor that does not verify.
int32_t pylErrorValidate(HPYL handle, PYLEXCEPTION* exception);

// Completes the time stamp, element and system configuration as the
// profile's flags ask, adding flags (none is cleared); the element and
// system parts are cleared first. Error and user data are left alone. The
// theme may be null. Records nothing.
void pylBuildDefaultException(HPYL handle, const PYLERRPROFILE* profile, const pyl::PylTheme* theme,
                              PYLEXCEPTION* exception);
