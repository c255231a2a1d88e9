// The error-analysis exits of a connection see each error of a failed call
// before its actions are settled, and may change the profile, the
// exception, the log data and the messages of the call record. Every answer
// is checked before it is taken.
#pragma once

#include <cstdint>

#include "core/call_record.h"
#include "pyl/pyl_error_analysis_exit.h"
#include "pyl/pyl_types.h"

// Offers the error to every active error-analysis exit in chain order and
// applies their answers to the profile and the record. Whatever happens
// meanwhile is left out of the thread's error status.
void pylErrorAnalyse(HPYL handle, PYLERRPROFILE* profile, PYLCALLRECORD* record);

// Fills the detail handed to one exit. 1.
int32_t pylErrorPrepare(HPYL handle, PYLCALLRECORD* record, PYLERRPROFILE* profile,
                        PYLERRDETAIL* detail);

// Checks and takes one answer, change by change in a fixed order; 1 when
// every change was taken, 0 at the first bad one (recorded, the rest not
// taken). The exception is completed again under the profile then in
// force unless the answer set new exception message data.
int32_t pylErrorCheckActions(HPYL handle, PYLCALLRECORD* record, PYLERRRESULT* result,
                             PYLERRPROFILE* profile);
