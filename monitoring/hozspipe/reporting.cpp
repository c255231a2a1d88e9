/*
 * Turns the core's records into pieces or bytes of the length their counts give and passes them to
 * `DataOutput` with a data type. The `*Parts` functions only point into the caller's memory, so
 * the record must outlive the write; the `*Bytes` functions return copies. Calls that carry no
 * record use the occasion to move locally queued records into the ring, and the two checks then
 * retry a missing registration before they ask the agent anything.
 */
#include "reporting.h"

#include <cstring>

#include "hozbase/hozrc.h"
#include "hozbase/record_trace.h"
#include "hozbase/record_types.h"
#include "hozbase/trace_note.h"
#include "inline_service_anchor.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

constexpr int32_t kCloseTheme = 23;

// Lowest byte first whatever the host's own order: 0x594C4C44 is stored as 44 4C 4C 59.
void putWord(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The header and the counted entries as the core made them; the spare slot
// behind them is the core's scratch and goes out as zeros.
OutgoingRecord counted(const void* record, uint32_t header, uint32_t entry, uint32_t count,
                       uint32_t length) {
  // Worked out in 64 bits, so a huge entry count cannot wrap round to a small size and pass the
  // check below. Two ETE entries use 172 + 2 * 1020 = 2212 bytes of a length of 3232, which leaves
  // 1020 bytes of zeros for the second piece.
  const uint64_t used = header + static_cast<uint64_t>(entry) * count;
  OutgoingRecord out;
  // The empty result has `count` 0, which the callers take as nothing to write.
  if (length == 0 || used > length) return out;
  out.parts[0] = {record, static_cast<uint32_t>(used)};
  out.parts[1] = {nullptr, length - static_cast<uint32_t>(used)};
  out.count = 2;
  return out;
}

std::vector<unsigned char> joined(const OutgoingRecord& record) {
  std::vector<unsigned char> bytes;
  for (const hoz::RecordPart& part : record.pieces()) {
    const auto* from = static_cast<const unsigned char*>(part.data);
    // A piece without data stands for that many zero bytes, as `counted` makes for the spare slot.
    if (from)
      bytes.insert(bytes.end(), from, from + part.length);
    else
      bytes.resize(bytes.size() + part.length, 0);
  }
  return bytes;
}

}  // namespace

OutgoingRecord EteParts(const PYLETEACCUM& record) {
  return counted(&record, hoz::kEteHeaderBytes, hoz::kEteEventBytes, record.NumEntries,
                 hoz::EteLength(record.NumEntries));
}

OutgoingRecord PerformanceParts(const void* record) {
  const auto& perf = *static_cast<const PYLETEPERFHEADER*>(record);
  return counted(record, hoz::kPerfHeaderBytes, hoz::kPerfEntryBytes, perf.NumSamples,
                 hoz::PerformanceLength(perf.NumSamples));
}

OutgoingRecord InFlightParts(const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow) {
  const uint32_t flow = workflow ? hoz::WorkflowLength(workflow->RouteCount) : 0;
  OutgoingRecord out;
  // A workflow whose route count gives no valid length drops the whole record; the in-flight part
  // is not sent alone.
  if (workflow && flow == 0) return out;
  out.parts[0] = {&record, static_cast<uint32_t>(sizeof record)};
  out.parts[1] = {workflow, flow};
  out.count = workflow ? 2 : 1;
  return out;
}

std::vector<unsigned char> EteBytes(const PYLETEACCUM& record) { return joined(EteParts(record)); }

std::vector<unsigned char> PerformanceBytes(const void* record) {
  return joined(PerformanceParts(record));
}

// Lays out a fixed header, the data, then the user text with a closing zero: 10 data bytes and
// "abc" make 36 + 10 + 3 + 1 = 50 bytes. The result is empty when `AlertLength` gives 0.
std::vector<unsigned char> AlertBytes(const PYLLOGDATA_1& alert) {
  // Never more data than the caller's buffer holds.
  const uint32_t dataLen =
      alert.DataBuf.pBuffer
          ? (alert.DataLen < alert.DataBuf.BufLen ? alert.DataLen : alert.DataBuf.BufLen)
          : 0;
  const size_t textLen = alert.pUserText ? std::strlen(alert.pUserText) : 0;
  const uint32_t length = hoz::AlertLength(dataLen, textLen);
  if (length == 0) return {};
  // The zero fill matters: the words at 16 and 28, where the caller's structure has addresses, are
  // never written below and so go out as 0, and the last byte ends the text.
  std::vector<unsigned char> bytes(length, 0);
  unsigned char* at = bytes.data();
  putWord(at + 0, alert.Signature);
  putWord(at + 4, alert.Version);
  putWord(at + 8, alert.Severity);
  putWord(at + 12, alert.Format);
  putWord(at + 20, alert.DataBuf.Status);
  putWord(at + 24, alert.DataBuf.BufLen);
  // The length actually copied, which can be less than the caller's `DataLen`; a reader finds the
  // start of the text from it.
  putWord(at + 32, dataLen);
  if (dataLen) std::memcpy(at + hoz::kAlertHeaderBytes, alert.DataBuf.pBuffer, dataLen);
  if (textLen) std::memcpy(at + hoz::kAlertHeaderBytes + dataLen, alert.pUserText, textLen);
  return bytes;
}

std::vector<unsigned char> InFlightBytes(const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow) {
  return joined(InFlightParts(record, workflow));
}

void ReportEte(ExitState& state, PYLETEACCUM* record) {
  const OutgoingRecord out = EteParts(*record);
  HOZ_NOTE("Ete Data");
  if (out.count) DataOutput(state, hoz::kRecordEte, out.pieces());
}

void ReportInFlight(ExitState& state, const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow) {
  if (record.EventType == kCloseTheme && state.info.ElementType == hoz::kElementClient) return;
  const OutgoingRecord out = InFlightParts(record, workflow);
  if (out.count == 0) return;
  // Traced ahead of the catcher check, so a record discarded there still shows in the trace.
  if (workflow) hoz::TraceWorkflow(workflow, out.parts[1].length);
  hoz::TraceInflight(&record);
  if (record.CatcherName[0] == 0) {
    HOZ_NOTE("No catcher information, In-flight data discarded");
    return;
  }
  DataOutput(state, workflow ? hoz::kRecordWorkflow : hoz::kRecordInflight, out.pieces());
}

void ReportError(ExitState& state, const void* alert) {
  const std::vector<unsigned char> bytes = AlertBytes(*static_cast<const PYLLOGDATA_1*>(alert));
  if (bytes.empty()) {
    HOZ_NOTE("Unable to allocate temporary starage for alert\n");
    return;
  }
  HOZ_NOTE("Alert Data\n");
  DataOutput(state, hoz::kRecordAlert, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void ReportPerformance(ExitState& state, void* record) {
  const OutgoingRecord out = PerformanceParts(record);
  HOZ_NOTE("Performance Data\n");
  if (out.count) DataOutput(state, hoz::kRecordPerformance, out.pieces());
}

// Records the full ring sent to the local queue go on at the next call of
// any kind, not only behind the next record.
void MoveQueuedRecords(ExitState& state) {
  // The timer calls this too, so it must cope with a connection that has no registration or no
  // queue yet.
  if (!state.connected || !state.registration || !state.registration->dataQueue) return;
  if (state.registration->dataQueue->CachedCount() == 0) return;
  const int result = state.registration->writeQueued(state);
  // `kDqQueued` is no failure: the connection stays up and what remains queued waits for a later
  // call.
  if (result == 0 || result == hoz::kDqQueued) return;
  // The result codes arrive here less 10000, so the constant is lowered to match. This case must
  // come before the general failure below, which empties the local queue; here its records are
  // kept for the agent found next.
  if (result == hoz::HOZRC_FAILED_TERMINATED - 10000) {
    HOZ_NOTE("Queued data kept, the agent is gone");
    ConnectionLost(state, result);
    return;
  }
  HOZ_NOTE("Queued data lost, reason %d", result);
  state.registration->dataQueue->RemoveList();
  // With the connection marked down, the next status or termination check goes to
  // `RetryRegistration`.
  state.connected = 0;
}

void CheckStatus(ExitState& state, PYLETESTATUS* status) {
  // Comes first because it may itself find the agent gone and clear `connected`; the retry then
  // follows in the same call.
  MoveQueuedRecords(state);
  if (!state.connected) RetryRegistration(state);
  // The retry can fail or still await the agent's answer. `status` is then left as the caller
  // passed it.
  if (!state.connected) return;
  const int result = state.registration->GetCtrl(state, *status);
  HOZ_NOTE("Performance Flag = %X", status->PerfType);
  HOZ_NOTE("ETE Style        = %X", status->EteStyle);
  HOZ_NOTE("Inflight Style   = %X", status->InFlightStyle);
  if (result != 0) ConnectionLost(state, result);
}

void CheckTerm(ExitState& state, uint32_t* terminate) {
  MoveQueuedRecords(state);
  if (!state.connected) RetryRegistration(state);
  // Without a connection `terminate` keeps the caller's value, so the caller must set it
  // beforehand.
  if (!state.connected) return;
  if (const int result = state.registration->CheckTerm(state, terminate))
    ConnectionLost(state, result);
}

void SetTag(ExitState& state, PYLETETAG* request) {
  MoveQueuedRecords(state);
  // The tag goes into the connection's own `themes`, so it is taken whether or not an agent is
  // connected.
  state.themes.SetTag(*request);
}

}  // namespace hozspipe
