// The dual-road build (CMake option VELA_DUAL_ROAD, on in the sanitized
// test build): every record the parse plan took is read again by the
// general walk, and the two must give the same values, the same record
// written back and the same error, or the parse raises an internal error.
// Every test that parses a record then proves the plan equal to the walk.
#pragma once

#include "vobmf/data_def.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

class ZemRecordPlan;

void zemProveRecordPlan(const ZemRecordPlan& plan, const VobDataDef& def,
                        const ZemDataBuffer& input, const ZemEncoding* encoding);
