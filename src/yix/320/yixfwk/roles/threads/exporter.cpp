#include "roles/threads/exporter.h"

#include <cstdio>

#include "roles/threads/role_messages.h"
#include "workqueue/room_wait.h"

namespace {

constexpr uint32_t kFirstRequest = PYLPOPT_RETAINTHEME | PYLPOPT_USETHEME;  // 0x50
constexpr uint32_t kNextRequest = PYLPOPT_USETHEME;                         // 0x10
constexpr uint32_t kDatagram = PYLPOPT_DATAGRAM | kFirstRequest;            // 0x250

yixfwk::yixSender::Traits exporterTraits() {
  return {54, 58, {yixPlugInDatagram, yixPlugInRequest}, 1, "ExptCloseHandle", false};
}

}  // namespace

yixExporter::yixExporter(yixStorageDescriptor* descriptor, const yixILSArray* methods)
    : yixSender(descriptor, methods, exporterTraits()) {}

yixExporter::~yixExporter() { joinWorker(); }

int yixExporter::procedure(void* argument) {
  return runBody(argument, {"Exporter", false, "ExptClose", false});
}

int yixExporter::put(yixVelaMessage& message, bool first, bool datagram) {
  resetPutOptions(datagram ? kDatagram : first ? kFirstRequest : kNextRequest);
  return sendRequest(message);
}

int yixExporter::sendRequest(yixVelaMessage& message) {
  PYLMSG_3 record = yixfwk::emptyMessage();
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::snprintf(service.ServiceName, sizeof service.ServiceName, "%s",
                message.getService() ? message.getService() : "");
  message.encodeVelaData(hpyl_, &record);
  setILSData(message);
  const yixfwk::RoomOutcome sent = callWithRoom("ExptPutRequest", [&] {
    return pylPutRequest(hpyl_, &service, &record, &putOptions_, &sync_, &theme_) != 0;
  });
  closeILS();
  if (sent == yixfwk::RoomOutcome::Done) return YIX_DONE;
  if (sent == yixfwk::RoomOutcome::Failed) reportVela("ExptPutRequest", true);
  return YIX_FAILED;
}
