#include <new>

#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "session/impl_client.h"
#include "session/session_members.h"

PYLO_TRACE_UNIT("PYLOCLI");

PYLO_SESSION_MEMBERS(VelaClient)

VelaClient::VelaClient() : m_impl(new (std::nothrow) VelaImplClient) {
  PYLO_TRACE("VelaClient::VelaClient");
  PYLO_TRACE_THIS();
}

VelaClient::VelaClient(const char* name, unsigned long options, const VelaSecurityDef& secDef,
                       const char* model, const VelaILSData& ilsData,
                       const VelaDirectoryAccess& auth)
    : VelaClient() {
  connect(name, options, secDef, model, ilsData, auth);
}

bool VelaClient::connect(const char* name, unsigned long options, const VelaSecurityDef& secDef,
                         const char* model, const VelaILSData& ilsData,
                         const VelaDirectoryAccess& auth) {
  PYLO_TRACE("VelaClient::connect");
  PYLO_TRACE_THIS();
  return pyloTrace.exit(m_impl && m_impl->connect(Vela::CallClientConnect, name, options, secDef,
                                                  model, ilsData, auth));
}

#define PYLO_CLIENT_SEND(name, ...) \
  PYLO_TRACE("VelaClient::" name);  \
  PYLO_TRACE_THIS();                \
  return pyloTrace.exit(m_impl && m_impl->__VA_ARGS__)

bool VelaClient::put(VelaClientRequest& request) { PYLO_CLIENT_SEND("put", put(request)); }

bool VelaClient::publish(VelaClientRequest& request, const VelaSubject& subject) {
  PYLO_CLIENT_SEND("publish", publish(request, subject));
}

bool VelaClient::publish(VelaPublication& publication) {
  PYLO_CLIENT_SEND("publish", publish(publication));
}

bool VelaClient::subscribe(VelaClientRequest& request, const VelaSubject& subject) {
  PYLO_CLIENT_SEND("subscribe", subscribe(request, subject));
}

bool VelaClient::subscribe(VelaSubscription& subscription) {
  PYLO_CLIENT_SEND("subscribe", subscribe(subscription));
}

bool VelaClient::requestUpdates(VelaSubscription& subscription) {
  PYLO_CLIENT_SEND("requestUpdates", requestUpdates(subscription));
}

bool VelaClient::deletePublication(VelaPublication& publication) {
  PYLO_CLIENT_SEND("deletePublication", deletePublication(publication));
}

bool VelaClient::unsubscribe(VelaClientRequest& request, const VelaSubject& subject) {
  PYLO_CLIENT_SEND("unsubscribe", unsubscribe(request, subject));
}

bool VelaClient::unsubscribe(VelaSubscription& subscription) {
  PYLO_CLIENT_SEND("unsubscribe", unsubscribe(subscription));
}

bool VelaClient::unsubscribeAll(VelaSubscription& subscription) {
  PYLO_CLIENT_SEND("unsubscribeAll", unsubscribeAll(subscription));
}

VelaClientResponse* VelaClient::get() {
  VelaGetOptions options;
  return get(options);
}

VelaClientResponse* VelaClient::get(VelaGetOptions& options) {
  PYLO_TRACE("VelaClient::get");
  PYLO_TRACE_THIS();
  return pyloTrace.exit(m_impl ? m_impl->get(*this, options, nullptr, nullptr, nullptr, nullptr)
                               : nullptr);
}

VelaClientResponse* VelaClient::get(VelaGetOptions& options, void* msgBuffer, int& msgLength,
                                    void* tagBuffer, int& tagLength) {
  return m_impl ? m_impl->get(*this, options, msgBuffer, &msgLength, tagBuffer, &tagLength)
                : nullptr;
}

bool VelaClient::createResponse(const VelaClientResponse& prototype,
                                VelaClientResponse*& response) {
  PYLO_TRACE("VelaClient::createResponse");
  PYLO_TRACE_THIS();
  try {
    response = new VelaClientResponse(prototype);
  } catch (...) {
    response = nullptr;
  }
  return pyloTrace.exit(response != nullptr);
}

bool VelaClient::interpretMessage(VelaMessageInfo& info, const VelaClientResponse& message,
                                  unsigned int options) const {
  const VelaImplMsgIncoming* impl = VelaImplAccess::impl(message);
  if (!m_impl || !impl) return false;
  return m_impl->interpretMessage(info, *impl, options);
}
