// The actions an error profile decided on for a failed call: each takes
// the call handle and the call record, and shows its success only as its
// bit added to the record's performed actions. None leaves an error of its
// own in the thread's error status (RESET sets it on purpose).
#pragma once

#include "core/call_record.h"
#include "pyl/pyl_types.h"

// The log data of the record to the user log (LOG, 0x08).
void ErrorActionLog(HPYL handle, PYLCALLRECORD* record);
// The log data to the event log (SYSLOG, 0x80).
void ErrorActionSysLog(HPYL handle, PYLCALLRECORD* record);
// The alert data to the system-management exits (ALERT, 0x04).
void ErrorActionAlert(HPYL handle, PYLCALLRECORD* record);
// A notify message back along the call's workflow (NOTIFY, 0x01).
void ErrorActionNotify(HPYL handle, PYLCALLRECORD* record);
// An exception message to the exception-message service: built from the
// notify message (EMS, 0x02) or carrying the raw message (EMSRAW, 0x40).
void ErrorActionEMS(HPYL handle, PYLCALLRECORD* record);
// The thread's error status restored from the exception (RESET, 0x10).
void ErrorActionReset(HPYL handle, PYLCALLRECORD* record);

// Runs the record's actions in the order LOG, SYSLOG, ALERT, NOTIFY, EMS,
// RESET; a failing action does not stop the next.
void pylErrorProcessActions(HPYL handle, PYLCALLRECORD* record);
