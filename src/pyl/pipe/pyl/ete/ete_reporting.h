// End-to-end reporting to the system-management exits of a connection:
// each call walks the connection's chain of system-management exits and
// hands one function slot of every exit a record in the layout of the
// exit's interface level (include/pyl/pyl_ete_exit.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_ete_exit.h"
#include "pyl/pyl_types.h"

struct PYLMSG;

namespace pyl {
struct PylTheme;
struct PylThreadContext;
}  // namespace pyl

// In-flight data of the connection's current event (slot 3). 1, or 0 when
// the record could not be built or an exit failed.
int32_t pylEteReportEvent(HPYL handle, pyl::PylTheme* theme);

// The accumulated events of a completed request (slot 2).
void pylEteReportAccumulated(HPYL handle, pyl::PylTheme* theme);

// A performance sample of the message just put or got (slot 6).
void pylEteReportPerformance(HPYL handle, pyl::PylTheme* theme, const PYLMSG* message,
                             uint32_t totalLength);

// An alert record (a PYLLOGDATA_1, passed unchanged) to the exits of the
// context's current connection (slot 4). The last slot result, 1 when no
// exit was called.
int32_t pylEteReportAlert(pyl::PylThreadContext* context, const void* alert);

// Asks the exits for the end-to-end status of the next request (slot 5);
// they fill the record. The last slot result.
int32_t pylEteCheckStatus(HPYL handle, PYLETESTATUS* status);

// Asks the exits of level 4 or more whether the application should end
// (slot 7); *terminate is 0 first. The last slot result.
int32_t pylEteCheckTermination(HPYL handle, uint32_t* terminate);

// Asks the exits of level 4 or more for the theme's tag (slot 8) and takes
// it into the theme. The last slot result.
int32_t pylEteSetTag(HPYL handle, pyl::PylTheme* theme, uint32_t callType);

// Fills an accumulated record for an exit of the level from the theme's
// detail; 1, or 0 with PYLRC_INVALID_TRAILER recorded for a damaged one.
// The record has room for the header and the theme's event count of
// entries of that level.
int32_t pylEteBuildDetail(HPYL handle, const pyl::PylTheme* theme, PYLETEACCUM* record,
                          uint32_t level);

namespace pyl::ete {

// Bytes of one accumulated entry for an exit of the level.
size_t accumulatedEntrySize(uint32_t level);

}  // namespace pyl::ete
