// The entry points through which the core hands the exit its records and
// asks for the agent's controls; each writes into the connection's queue
// with the record's data type.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exit_state.h"
#include "pyl/pyl_ete_exit.h"
#include "pyl/pyl_workflow.h"

namespace hozspipe {

void ReportEte(ExitState& state, PYLETEACCUM* record);
void ReportInFlight(ExitState& state, const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow);
void ReportError(ExitState& state, const void* alert);
// Moves what the local queue holds into the ring (the calls without a record).
void MoveQueuedRecords(ExitState& state);
void CheckStatus(ExitState& state, PYLETESTATUS* status);
void ReportPerformance(ExitState& state, void* record);
void CheckTerm(ExitState& state, uint32_t* terminate);
void SetTag(ExitState& state, PYLETETAG* request);

// A record as the pieces it is written in: the core's bytes, then zeros for
// the core's spare slot or the workflow behind an in-flight record. No
// pieces: nothing to write.
struct OutgoingRecord {
  hoz::RecordPart parts[2]{};
  uint32_t count = 0;
  std::span<const hoz::RecordPart> pieces() const { return {parts, count}; }
};

OutgoingRecord EteParts(const PYLETEACCUM& record);
OutgoingRecord PerformanceParts(const void* record);
OutgoingRecord InFlightParts(const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow);

// The bytes each entry point writes (empty: nothing to write).
std::vector<unsigned char> EteBytes(const PYLETEACCUM& record);
std::vector<unsigned char> PerformanceBytes(const void* record);
std::vector<unsigned char> AlertBytes(const PYLLOGDATA_1& alert);
std::vector<unsigned char> InFlightBytes(const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow);

}  // namespace hozspipe
