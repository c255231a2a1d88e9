// Reading the exit control block of the messaging core.
#include "entry_model/control_block.h"

#include <cstddef>

#include "pylxtra/pyl_error_codes.h"

namespace {

using pylldci::CaptureArgsService;
using pylldci::RecordErrorService;
using pylldci::WriteRecordService;

// Reaches the core's error recorder and failure trace through the caller's control block, viewed
// as a ControlBlockView. The slot numbers are positions in the core's service table and must agree
// with its layout, because each entry is cast to a function type without any check. Error
// recording needs only the table and a filled slot, while tracing also needs the minimum interface
// level. A FailureTraceBracket writes an entry record when constructed and one exit record, either
// from exit or from its destructor.
constexpr size_t kRecordErrorSlot = 4;
constexpr size_t kCaptureArgsSlot = 13;
constexpr size_t kWriteRecordSlot = 14;
constexpr uint32_t kMinimumTraceLevel = 4;
constexpr uint32_t kKindEntry = 1;
constexpr uint32_t kKindExitWithResult = 2;
constexpr uint32_t kKindExitWithoutResult = 7;

const pylldci::CoreService* servicesOf(PYLXCTL* ctl) {
  return ctl ? reinterpret_cast<const pylldci::ControlBlockView*>(ctl)->coreServices : nullptr;
}

const pylldci::CoreService* traceServicesOf(PYLXCTL* ctl) {
  const pylldci::CoreService* services = servicesOf(ctl);
  // The services test comes first because it also covers a null block, which must not be read for
  // its level.
  if (!services ||
      reinterpret_cast<const pylldci::ControlBlockView*>(ctl)->interfaceLevel < kMinimumTraceLevel)
    return nullptr;
  return services;
}

}  // namespace

namespace pylldci {

void recordDirectoryError(PYLXCTL* ctl, uint32_t returnCode, int32_t position, const char* text,
                          int line) {
  const pylldci::CoreService* services = servicesOf(ctl);
  if (!services || !services[kRecordErrorSlot]) return;
  // The return code is passed a second time as the reason; recordError is the form for callers
  // with a separate reason.
  reinterpret_cast<RecordErrorService>(services[kRecordErrorSlot])(
      returnCode, PYLOPTYPE_LDAP, returnCode, position, kErrorTypeTransient, line, nullptr, nullptr,
      "pylldci", text);
}

void recordError(PYLXCTL* ctl, uint32_t returnCode, uint32_t opType, uint32_t reason,
                 int32_t position, const char* text, int line, const char* unit,
                 uint32_t errorType) {
  const pylldci::CoreService* services = servicesOf(ctl);
  if (!services || !services[kRecordErrorSlot]) return;
  reinterpret_cast<RecordErrorService>(services[kRecordErrorSlot])(
      returnCode, opType, reason, position, errorType, line, nullptr, nullptr, unit, text);
}

CaptureArgsService captureServiceOf(PYLXCTL* ctl) {
  const pylldci::CoreService* services = traceServicesOf(ctl);
  return services && services[kWriteRecordSlot]
             ? reinterpret_cast<CaptureArgsService>(services[kCaptureArgsSlot])
             : nullptr;
}

FailureTraceBracket::FailureTraceBracket(PYLXCTL* ctl, uint32_t eventCode)
    : ctl_(ctl), eventCode_(eventCode) {
  CaptureArgsService capture = captureServiceOf(ctl_);
  enter(capture ? capture("(%p)", 0, 0, 0, static_cast<void*>(ctl_)) : nullptr);
}

FailureTraceBracket::FailureTraceBracket(PYLXCTL* ctl, uint32_t eventCode, const char* name,
                                         const void* buffer, int size)
    : ctl_(ctl), eventCode_(eventCode) {
  CaptureArgsService capture = captureServiceOf(ctl_);
  // The name is formatted with %s, so null is replaced by a printable text first.
  enter(capture ? capture("(%p,%s,%p,%d)", 0, 0, 0, static_cast<void*>(ctl_),
                          name ? name : "(null)", buffer, size)
                : nullptr);
}

FailureTraceBracket::FailureTraceBracket(PYLXCTL* ctl, uint32_t eventCode, const void* captured)
    : ctl_(ctl), eventCode_(eventCode) {
  enter(captured);
}

void FailureTraceBracket::enter(const void* captured) {
  const pylldci::CoreService* services = traceServicesOf(ctl_);
  if (services && services[kWriteRecordSlot])
    reinterpret_cast<WriteRecordService>(services[kWriteRecordSlot])(eventCode_, kKindEntry,
                                                                     captured, 0);
}

FailureTraceBracket::~FailureTraceBracket() {
  // Reached without a call to exit, for example on an early return or an exception, the scope
  // still gets its closing record, of the kind without a result.
  if (exited_) return;
  const pylldci::CoreService* services = traceServicesOf(ctl_);
  if (services && services[kWriteRecordSlot])
    reinterpret_cast<WriteRecordService>(services[kWriteRecordSlot])(
        eventCode_, kKindExitWithoutResult, nullptr, 0);
}

bool FailureTraceBracket::exit(bool result) {
  exitWith(result ? 1 : 0);
  return result;
}

int32_t FailureTraceBracket::exit(int32_t result) {
  // The record holds an unsigned value, so -1 is written as 0xFFFFFFFF; the caller still gets -1
  // back.
  exitWith(static_cast<uint32_t>(result));
  return result;
}

void FailureTraceBracket::exitWith(uint32_t value) {
  // Set before the services are looked up, so the destructor stays silent even when no record
  // could be written here.
  exited_ = true;
  const pylldci::CoreService* services = traceServicesOf(ctl_);
  if (services && services[kWriteRecordSlot])
    reinterpret_cast<WriteRecordService>(services[kWriteRecordSlot])(
        eventCode_, kKindExitWithResult, nullptr, value);
}

}  // namespace pylldci
