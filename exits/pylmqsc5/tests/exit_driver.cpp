#include "exit_driver.h"

#include <vector>

#include "pylxtra/pyl_error_codes.h"

namespace mqsc_test {
namespace {

using OpenFn = int32_t (*)(PYLXCTL*, HSTOREQ, PYLROUTEDEF*);
using CloseFn = int32_t (*)(PYLXCTL*, HSTOREQ);
using PutFn = int32_t (*)(PYLXCTL*, PYLPUTOPT*, PYLSECDEF*, PYLXPUTREC*);
using GetFn = int32_t (*)(PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC*);
using SyncFn = int32_t (*)(PYLXCTL*, uint32_t, PYLSYNC*);
using DeleteFn = int32_t (*)(PYLXCTL*, const char*);
using HostFn = int32_t (*)(PYLXCTL*, char*);
using TermFn = int32_t (*)(PYLXCTL*, uint32_t);

void recordError(uint32_t returnCode, uint32_t opType, uint32_t reason, int32_t, uint32_t, int32_t,
                 const char*, const char*, const char*, const char* message) {
  const RecordedError recorded{returnCode, message ? message : "", opType, reason};
  // A result of another operation type comes after the failure it adds to.
  if (opType != PYLOPTYPE_PYL) {
    lastSubResult() = recorded;
    return;
  }
  lastError() = recorded;
  lastSubResult() = RecordedError{};
}

template <size_t N>
void copyText(char (&to)[N], const std::string& from) {
  std::memset(to, 0, N);
  std::memcpy(to, from.data(), std::min(from.size(), N - 1));
}

}  // namespace

RecordedError& lastError() {
  static RecordedError error;
  return error;
}

RecordedError& lastSubResult() {
  static RecordedError result;
  return result;
}

ExitDriver::ExitDriver(HPYL connection) : connection_(connection) {
  pylExitEntry(&descriptor_);
  services_[PYLCS_RECORD_ERROR] = reinterpret_cast<PYLCORESERVICE>(recordError);
}

ExitDriver::~ExitDriver() {
  PYLXCTL ctl = control();
  slot<TermFn>(1)(&ctl, 0);
}

PYLXCTL ExitDriver::control(HSTOREQ route) const {
  PYLXCTL ctl{};
  ctl.Version = PYLXCTL_VERSION;
  ctl.hPyl = connection_;
  ctl.InterfaceLevel = 6;
  ctl.HandleContext = route;
  ctl.FunctionTable = descriptor_->FunctionTable;
  ctl.CoreServices = services_;
  return ctl;
}

int32_t ExitDriver::connect() {
  PYLROUTEDEF def{};
  def.Version = 2;
  PYLXCTL ctl = control();
  return slot<OpenFn>(PYLXPORT_OPEN)(&ctl, 0, &def);
}

int32_t ExitDriver::open(HSTOREQ route, const std::string& queue, uint32_t options,
                         const std::string& model) {
  PYLROUTEDEF def{};
  def.Version = 2;
  def.Options = options;
  copyText(def.QueueName, queue);
  copyText(def.ModelQueue, model);
  PYLXCTL ctl = control();
  return slot<OpenFn>(PYLXPORT_OPEN)(&ctl, route, &def);
}

int32_t ExitDriver::close(HSTOREQ route) {
  PYLXCTL ctl = control(route);
  return slot<CloseFn>(PYLXPORT_CLOSE)(&ctl, route);
}

int32_t ExitDriver::put(HSTOREQ route, const std::string& data, uint32_t putOptions,
                        const uint8_t* correlId, PYLXPUTREC* out, int32_t expiry,
                        int32_t persistence, int32_t priority) {
  PYLPUTOPT options{};
  options.Version = 3;
  options.Options = putOptions;
  if (correlId) {
    options.Options |= PYLPOPT_CORRELID;
    std::memcpy(options.CorrelId, correlId, PYLXPORT_ID);
  }
  PYLXPUTREC record{};
  record.Version = 2;
  record.Data = data.data();
  record.DataLength = static_cast<uint32_t>(data.size());
  record.Expiry = expiry;
  record.Priority = priority;
  record.Persistence = persistence;
  std::strcpy(record.FormatName, "ECHOFMT");
  if (!replyTo_.empty()) {
    record.RequestFlag1 = 1;
    record.ReplyKind = 1;  // a request
    copyText(record.ReplyTo, replyTo_);
  }
  PYLXCTL ctl = control(route);
  const int32_t result = slot<PutFn>(PYLXPORT_PUT)(&ctl, &options, nullptr, &record);
  if (out) *out = record;
  return result;
}

GetResult ExitDriver::get(HSTOREQ route, uint32_t bits, int32_t waitMillis, const uint8_t* selector,
                          uint32_t bufferSize) {
  std::vector<char> buffer(bufferSize);
  PYLGETOPT options{};
  options.Version = 3;
  options.ReceiveOptions = bits | (waitMillis ? PYLGOPT_WAIT : 0);
  options.WaitLen = waitMillis;
  GetResult result;
  result.record.Version = 2;
  result.record.Buffer = buffer.data();
  result.record.BufferSize = bufferSize;
  if (selector) std::memcpy(result.record.Selector, selector, PYLXPORT_ID);
  PYLXCTL ctl = control(route);
  result.ok = slot<GetFn>(PYLXPORT_GET)(&ctl, &options, nullptr, &result.record);
  if (result.ok) result.data.assign(buffer.data(), result.record.DataLength);
  result.record.Buffer = nullptr;
  return result;
}

int32_t ExitDriver::commit() {
  PYLXCTL ctl = control();
  return slot<SyncFn>(PYLXPORT_SYNC)(&ctl, 0, nullptr);
}

int32_t ExitDriver::rollback() {
  PYLXCTL ctl = control();
  return slot<SyncFn>(PYLXPORT_SYNC)(&ctl, 1, nullptr);
}

int32_t ExitDriver::remove(const std::string& queue) {
  PYLXCTL ctl = control();
  return slot<DeleteFn>(PYLXPORT_DELETE)(&ctl, queue.c_str());
}

std::string ExitDriver::hostName() {
  char host[PYLXPORT_HOST_SIZE] = {};
  PYLXCTL ctl = control();
  slot<HostFn>(PYLXPORT_HOST_NAME)(&ctl, host);
  return host;
}

}  // namespace mqsc_test
