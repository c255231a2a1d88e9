#include "reporting.h"

#include <cstring>

#include "hozbase/record_trace.h"
#include "hozbase/record_types.h"
#include "hozbase/trace_note.h"
#include "inline_service_anchor.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

constexpr int32_t kCloseTheme = 23;

void putWord(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The header and the counted entries as the core made them, in `buffer`
// (kept from record to record: no allocation per record); the spare slot
// behind them is the core's scratch and goes out as zeros. Gives the
// record's length, 0 for nothing to write.
uint32_t counted(std::vector<unsigned char>& buffer, const void* record, uint32_t header,
                 uint32_t entry, uint32_t count, uint32_t length) {
  const uint64_t used = header + static_cast<uint64_t>(entry) * count;
  if (length == 0 || used > length) return 0;
  if (buffer.size() < length) buffer.resize(length);
  std::memcpy(buffer.data(), record, used);
  std::memset(buffer.data() + used, 0, length - used);
  return length;
}

uint32_t eteInto(std::vector<unsigned char>& buffer, const PYLETEACCUM& record) {
  return counted(buffer, &record, hoz::kEteHeaderBytes, hoz::kEteEventBytes, record.NumEntries,
                 hoz::EteLength(record.NumEntries));
}

uint32_t performanceInto(std::vector<unsigned char>& buffer, const void* record) {
  const auto& perf = *static_cast<const PYLETEPERFHEADER*>(record);
  return counted(buffer, record, hoz::kPerfHeaderBytes, hoz::kPerfEntryBytes, perf.NumSamples,
                 hoz::PerformanceLength(perf.NumSamples));
}

}  // namespace

std::vector<unsigned char> EteBytes(const PYLETEACCUM& record) {
  std::vector<unsigned char> bytes;
  bytes.resize(eteInto(bytes, record));
  return bytes;
}

std::vector<unsigned char> PerformanceBytes(const void* record) {
  std::vector<unsigned char> bytes;
  bytes.resize(performanceInto(bytes, record));
  return bytes;
}

std::vector<unsigned char> AlertBytes(const PYLLOGDATA_1& alert) {
  // Never more data than the caller's buffer holds.
  const uint32_t dataLen =
      alert.DataBuf.pBuffer
          ? (alert.DataLen < alert.DataBuf.BufLen ? alert.DataLen : alert.DataBuf.BufLen)
          : 0;
  const size_t textLen = alert.pUserText ? std::strlen(alert.pUserText) : 0;
  const uint32_t length = hoz::AlertLength(dataLen, textLen);
  if (length == 0) return {};
  std::vector<unsigned char> bytes(length, 0);
  unsigned char* at = bytes.data();
  putWord(at + 0, alert.Signature);
  putWord(at + 4, alert.Version);
  putWord(at + 8, alert.Severity);
  putWord(at + 12, alert.Format);
  putWord(at + 20, alert.DataBuf.Status);
  putWord(at + 24, alert.DataBuf.BufLen);
  putWord(at + 32, dataLen);
  if (dataLen) std::memcpy(at + hoz::kAlertHeaderBytes, alert.DataBuf.pBuffer, dataLen);
  if (textLen) std::memcpy(at + hoz::kAlertHeaderBytes + dataLen, alert.pUserText, textLen);
  return bytes;
}

std::vector<unsigned char> InFlightBytes(const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow) {
  const uint32_t flow = workflow ? hoz::WorkflowLength(workflow->RouteCount) : 0;
  if (workflow && flow == 0) return {};
  std::vector<unsigned char> bytes(sizeof record + flow);
  std::memcpy(bytes.data(), &record, sizeof record);
  if (workflow) std::memcpy(bytes.data() + sizeof record, workflow, flow);
  return bytes;
}

void ReportEte(ExitState& state, PYLETEACCUM* record) {
  const uint32_t length = eteInto(state.recordBuffer, *record);
  HOZ_NOTE("Ete Data");
  if (length) DataOutput(state, hoz::kRecordEte, state.recordBuffer.data(), length);
}

void ReportInFlight(ExitState& state, const PYLETEINFLIGHT& record, const PYLWFLOW_5* workflow) {
  if (record.EventType == kCloseTheme && state.info.ElementType == hoz::kElementClient) return;
  const std::vector<unsigned char> bytes = InFlightBytes(record, workflow);
  if (bytes.empty()) return;
  if (workflow) hoz::TraceWorkflow(bytes.data() + sizeof record, bytes.size() - sizeof record);
  hoz::TraceInflight(&record);
  if (record.CatcherName[0] == 0) {
    HOZ_NOTE("No catcher information, In-flight data discarded");
    return;
  }
  DataOutput(state, workflow ? hoz::kRecordWorkflow : hoz::kRecordInflight, bytes.data(),
             static_cast<uint32_t>(bytes.size()));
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
  const uint32_t length = performanceInto(state.recordBuffer, record);
  HOZ_NOTE("Performance Data\n");
  if (length) DataOutput(state, hoz::kRecordPerformance, state.recordBuffer.data(), length);
}

void CheckStatus(ExitState& state, PYLETESTATUS* status) {
  if (!state.connected) AttemptRegistration(state);
  if (!state.connected) return;
  const int result = state.registration->GetCtrl(state, *status);
  HOZ_NOTE("Performance Flag = %X", status->PerfType);
  HOZ_NOTE("ETE Style        = %X", status->EteStyle);
  HOZ_NOTE("Inflight Style   = %X", status->InFlightStyle);
  if (result != 0) state.connected = 0;
}

void CheckTerm(ExitState& state, uint32_t* terminate) {
  if (!state.connected) AttemptRegistration(state);
  if (!state.connected) return;
  if (state.registration->CheckTerm(state, terminate) != 0) state.connected = 0;
}

void SetTag(ExitState& state, PYLETETAG* request) { state.themes.SetTag(*request); }

}  // namespace hozspipe
