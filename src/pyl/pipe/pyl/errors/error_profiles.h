// The error profile of a failed call: which actions follow the error
// beyond the status the caller reads (logs, alert, notify and exception
// messages, reset), from a profile of the directory or the defaults the
// core chose during the call, possibly changed by error-analysis exits.
#pragma once

#include <cstdint>

#include "core/call_record.h"
#include "pyl/pyl_types.h"

struct PYLLOGDATA;

namespace pyl {
struct PylThreadContext;
}

// Call type of the application's own error report.

// The end of every call, while its marks are still in place: a success
// leaves an OK main result; a failure of the application's call runs its
// profile, and a put or get whose message went on as a notify or exception
// message ends with the warning PYLRC_MESSAGE_SUPPRESSED over the failure.
void pylErrorProfileCall(pyl::PylThreadContext* context, int32_t result);

// Runs the profile for the error in the thread's error status.
void pylErrorProfilePerform(pyl::PylThreadContext* context);

// Looks up the profile named by the call, the element or the subnet, in
// that order; 1 when one was found (profile filled), else 0. Leaves the
// thread's error status as it was.
int32_t pylErrorGetProfile(pyl::PylThreadContext* context, PYLERRPROFILE* profile);

// Builds the data of the default log data (workflow and message parts as
// the profile asks) in a thread block the caller releases, and points the
// call record's three log-data pointers at the log data.
void pylErrorDefaultLogData(pyl::PylThreadContext* context, PYLLOGDATA* logData,
                            const PYLERRPROFILE* profile);

// Settles the actions to perform from the profile or the default actions,
// dropping those the situation does not allow.
void pylErrorBuildActions(HPYL handle, PYLCALLRECORD* record, const PYLERRPROFILE* profile);
