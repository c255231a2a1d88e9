#include "session/impl_client.h"

#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "messages/impl_incoming.h"
#include "session/received_message.h"

PYLO_TRACE_UNIT("PYLOCLA");

bool VelaImplClient::put(VelaImplClientRequest& message, PYLPUTOPT& options) {
  PYLO_TRACE("VelaImplClient::put");
  PYLSYNC sync = newSyncRecord(PYL_FROM_PROFILE);
  uint32_t theme = 0;
  message.populate(options, sync, theme);
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  copyTextField(service.ServiceName, message.serviceName());
  HTHEME returned = theme;
  noteUnitWork();
  const int32_t result =
      pylPutRequest(m_handle, &service, &message.record(), &options, &sync, &returned);
  if (result == 1) {
    message.putOptions().capture(options, returned);
    message.setIncomingILSData(options.hFromILS, this);
  }
  return pyloTrace.exit(record(result));
}

bool VelaImplClient::put(VelaClientRequest& request) {
  PYLO_TRACE("VelaImplClient::put");
  PYLO_TRACE_ARGS(this, args << "request="; request.trace(args); args << "; ");
  if (!checkConnected(Vela::CallClientPut, __LINE__)) return pyloTrace.exit(false);
  if (!VelaImplAccess::marshal(request))
    return pyloTrace.exit(
        fail(PYLORC_MARSHAL_REQUEST, Vela::CallClientPut, __LINE__, "VelaImplClient::put"));
  VelaImplClientRequest* impl = VelaImplAccess::impl(request);
  if (!impl) return pyloTrace.exit(false);
  PYLPUTOPT options = newPutOptions();
  return pyloTrace.exit(put(*impl, options));
}

template <class Hook>
bool VelaImplClient::pubSub(uint32_t callType, VelaImplClientRequest* message,
                            const VelaImplSubject* subject, uint32_t operation, uint32_t flags,
                            Hook marshal, int line) {
  if (!checkConnected(callType, line)) return false;
  if (!message) return false;
  PubSubRecords records;
  if (!preparePubSub(records, subject, operation, flags))
    return fail(PYLORC_MARSHAL_REQUEST, callType, line, "VelaImplClient::preparePubSub",
                "Invalid publish/subscribe operation");
  if (!marshal()) return fail(PYLORC_MARSHAL_REQUEST, callType, line, "VelaImplClient::publish");
  return put(*message, records.options);
}

namespace {

const VelaImplSubject* subjectOf(const VelaSubject& subject) {
  return VelaImplAccess::impl(subject);
}

template <class Message>
const VelaImplSubject* subjectOf(Message& message) {
  auto* impl = VelaImplAccess::impl(message);
  return impl ? &impl->subject() : nullptr;
}

auto noHook() {
  return [] { return true; };
}

}  // namespace

bool VelaImplClient::publish(VelaClientRequest& request, const VelaSubject& subject) {
  return pubSub(
      Vela::CallPublish, VelaImplAccess::impl(request), subjectOf(subject), PYLPS_PUBLISH, 0,
      [&] { return VelaImplAccess::marshal(request); }, __LINE__);
}

bool VelaImplClient::publish(VelaPublication& publication) {
  VelaImplPublication* impl = VelaImplAccess::impl(publication);
  const uint32_t flags = impl ? publishFlags(*impl) : 0;
  return pubSub(
      Vela::CallPublish, impl, subjectOf(publication), PYLPS_PUBLISH, flags,
      [&] { return VelaImplAccess::marshal(publication); }, __LINE__);
}

bool VelaImplClient::subscribe(VelaClientRequest& request, const VelaSubject& subject) {
  return pubSub(Vela::CallSubscribe, VelaImplAccess::impl(request), subjectOf(subject),
                PYLPS_SUBSCRIBE, 0, noHook(), __LINE__);
}

bool VelaImplClient::subscribe(VelaSubscription& subscription) {
  VelaImplSubscription* impl = VelaImplAccess::impl(subscription);
  return pubSub(Vela::CallSubscribe, impl, subjectOf(subscription), PYLPS_SUBSCRIBE,
                impl ? subscribeFlags(*impl) : 0, noHook(), __LINE__);
}

bool VelaImplClient::requestUpdates(VelaSubscription& subscription) {
  return pubSub(Vela::CallRequestUpdates, VelaImplAccess::impl(subscription),
                subjectOf(subscription), PYLPS_REQUEST_UPDATE, 0, noHook(), __LINE__);
}

bool VelaImplClient::deletePublication(VelaPublication& publication) {
  return pubSub(Vela::CallDeletePublication, VelaImplAccess::impl(publication),
                subjectOf(publication), PYLPS_DELETE_PUBLICATION, 0, noHook(), __LINE__);
}

bool VelaImplClient::unsubscribe(VelaClientRequest& request, const VelaSubject& subject) {
  return pubSub(Vela::CallUnsubscribe, VelaImplAccess::impl(request), subjectOf(subject),
                PYLPS_UNSUBSCRIBE, 0, noHook(), __LINE__);
}

bool VelaImplClient::unsubscribe(VelaSubscription& subscription) {
  return pubSub(Vela::CallUnsubscribe, VelaImplAccess::impl(subscription), subjectOf(subscription),
                PYLPS_UNSUBSCRIBE, 0, noHook(), __LINE__);
}

bool VelaImplClient::unsubscribeAll(VelaSubscription& subscription) {
  return pubSub(Vela::CallUnsubscribeAll, VelaImplAccess::impl(subscription), nullptr,
                PYLPS_UNSUBSCRIBE_ALL, 0, noHook(), __LINE__);
}

VelaClientResponse* VelaImplClient::get(VelaClient& client, VelaGetOptions& options,
                                        void* msgBuffer, int* msgLength, void* tagBuffer,
                                        int* tagLength) {
  PYLO_TRACE("VelaImplClient::get");
  PYLO_TRACE_THIS();
  return pyloTrace.exit(receiveMessage<VelaClientResponse>(
      *this, Vela::CallClientGet, pylGetResponse, PYLORC_CREATE_RESPONSE, options, msgBuffer,
      msgLength, tagBuffer, tagLength,
      [&](const VelaClientResponse& prototype, VelaClientResponse*& out) {
        return VelaImplAccess::createResponse(client, prototype, out);
      }));
}
