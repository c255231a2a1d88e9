#include "roles/threads/reporter.h"

#include "roles/threads/role_messages.h"
#include "workqueue/room_wait.h"

namespace {

using yixfwk::correlate;

constexpr uint32_t kResponse = PYLPOPT_RETAINTHEME | PYLPOPT_CORRELID;  // 0x42
// The connector event of a put to a queue that is gone or unknown.
constexpr uint32_t kQueueUnavailable = 0x8000000A;

yixfwk::yixSender::Traits reporterTraits() {
  return {53, 57, {yixPlugInResponse}, 3, "ReptCloseHandle", true};
}

}  // namespace

yixReporter::yixReporter(yixStorageDescriptor* descriptor, const yixILSArray* methods)
    : yixSender(descriptor, methods, reporterTraits()) {}

yixReporter::yixReporter(HPYL connection, yixStorage* storage, const yixILSArray* methods)
    : yixSender(connection, storage, methods, reporterTraits()) {}

yixReporter::~yixReporter() { joinWorker(); }

int yixReporter::procedure(void* argument) {
  return runBody(argument, {"Reporter", true, "ReptClose", false});
}

int yixReporter::put(yixVelaMessage& message, bool, bool) {
  // A notify response asks for 0x800 on this one put only.
  resetPutOptions(kResponse | ((message.getFlag() & kYixNotifyFlag) ? PYLPOPT_NOTIFY : 0u));
  return sendResponse(message);
}

int yixReporter::sendResponse(yixVelaMessage& message) {
  PYLMSG_3 record = yixfwk::emptyMessage();
  message.encodeVelaData(hpyl_, &record);
  correlate(putOptions_, record, transaction() ? transaction()->getVelaMID() : nullptr);
  setILSData(message);
  const yixfwk::RoomOutcome sent = callWithRoom("ReptPutResponse", [&] {
    return pylPutResponse(hpyl_, &record, &putOptions_, &sync_, &theme_) != 0;
  });
  closeILS();
  if (sent == yixfwk::RoomOutcome::Stopped) return YIX_FAILED;
  if (sent == yixfwk::RoomOutcome::Done) {
    // Its commit may yet find the reply queue gone.
    keepAnswer(message);
    return YIX_DONE;
  }
  // Read before the report, which leaves the error as it is.
  const uint32_t cause = yixExcept::instance().recordLastVelaError();
  reportVela("ReptPutResponse");
  // A reply queue that is gone (its client ended) has no reader: the answer
  // goes to the exception service and the transaction ends answered. As a
  // failed put it would fail the commit, stop the synchronizer and come
  // back with every restart.
  if (cause == kQueueUnavailable && jettisonUndeliverable(record, "ReptPutResponse") == YIX_DONE)
    return YIX_DONE;
  return YIX_FAILED;
}
