#include "session/client.h"

#include <memory>

namespace pylx {

CVelaClient::CVelaClient() : com::SupportErrorInfo(VELAXLib::coclass::VelaClient()) {}

IUnknown* CVelaClient::findInterface(REFIID iid) {
  if (iid == IID_IVelaClient || iid == IID_IDispatch) return static_cast<IVelaClient*>(this);
  if (iid == IID_IVelaClient1) return com::TearOff<CVelaClient1>::create(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT CVelaClient::Connect(BSTR name, int32_t options, VARIANT security, BSTR model,
                             VARIANT ilsData, VARIANT access) {
  return guarded(
      [&] { return connect(IID_IVelaClient, name, options, security, model, ilsData, access); });
}

HRESULT CVelaClient::Put(IDispatch* request) { return put(IID_IVelaClient, request); }

HRESULT CVelaClient::put(const IID& iid, IDispatch* request) {
  PYLX_TRACE_THIS("PylxClientImpl::Put");
  return guarded([&] {
    return sendObject<IVelaClientRequest, PylxClientRequest>(
        iid, request, [&](PylxClientRequest& r) { return session_.put(r); });
  });
}

HRESULT CVelaClient::Publish(IDispatch* message, VARIANT subject) {
  return pubSub(IID_IVelaClient, kPublish, message, subject);
}
HRESULT CVelaClient::Subscribe(IDispatch* message, VARIANT subject) {
  return pubSub(IID_IVelaClient, kSubscribe, message, subject);
}
HRESULT CVelaClient::Unsubscribe(IDispatch* message, VARIANT subject) {
  return pubSub(IID_IVelaClient, kUnsubscribe, message, subject);
}

// A publication or subscription object goes alone (the subject beside it is
// not looked at); a request goes with the subject, which must be given.
HRESULT CVelaClient::pubSub(const IID& iid, int operation, IDispatch* message,
                            const VARIANT& subject) {
  PYLX_TRACE_MEMBER("PylxClientImpl::PubSub", PYLX_ARG("operation", operation));
  return guarded([&] {
    if (!message) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    com::Ptr<IDispatch> probe;
    if (operation == kPublish) {
      if (SUCCEEDED(message->QueryInterface(IID_IVelaPublication, probe.putVoid())))
        return sendObject<IVelaPublication, PylxPublication>(
            iid, message, [&](PylxPublication& p) { return session_.publish(p); });
    } else if (SUCCEEDED(message->QueryInterface(IID_IVelaSubscription, probe.putVoid()))) {
      return sendObject<IVelaSubscription, PylxSubscription>(
          iid, message, [&](PylxSubscription& s) {
            return operation == kSubscribe ? session_.subscribe(s) : session_.unsubscribe(s);
          });
    }
    com::Ptr<IVelaClientRequest> typed;
    PylxClientRequest request;
    PylxSubject topic;
    HRESULT hr = queryArgument(message, typed);
    if (SUCCEEDED(hr)) hr = readArgumentState(typed.get(), request);
    if (SUCCEEDED(hr)) hr = loadSubjectArgument(topic, subject);
    if (FAILED(hr)) return hr;
    const bool sent = operation == kPublish     ? session_.publish(request, topic)
                      : operation == kSubscribe ? session_.subscribe(request, topic)
                                                : session_.unsubscribe(request, topic);
    if (!sent) return exposed(iid);
    return writeBack(request, typed.get());
  });
}

HRESULT CVelaClient::Get(VARIANT options, IVelaClientResponse** out) {
  return get(IID_IVelaClient, options, static_cast<IVelaClient*>(this), out);
}

// An error state wins over a response; no response and no error is S_OK
// and Nothing.
HRESULT CVelaClient::get(const IID& iid, const VARIANT& options, IUnknown* via,
                         IVelaClientResponse** out) {
  PYLX_TRACE_THIS("PylxClientImpl::Get");
  return guarded([&] {
    return receive<CVelaClientResponse>(
        iid, options, via, out, true, "response",
        [&](VelaGetOptions& settings) { return session_.get(settings); });
  });
}

HRESULT CVelaClient::UnsubscribeAll(IDispatch* subscription) {
  PYLX_TRACE_THIS("PylxClientImpl::UnsubscribeAll");
  return guarded([&] {
    return sendObject<IVelaSubscription, PylxSubscription>(
        IID_IVelaClient, subscription,
        [&](PylxSubscription& s) { return session_.unsubscribeAll(s); });
  });
}

HRESULT CVelaClient::RequestUpdates(IDispatch* subscription) {
  PYLX_TRACE_THIS("PylxClientImpl::RequestUpdates");
  return guarded([&] {
    return sendObject<IVelaSubscription, PylxSubscription>(
        IID_IVelaClient, subscription,
        [&](PylxSubscription& s) { return session_.requestUpdates(s); });
  });
}

HRESULT CVelaClient::DeletePublication(IDispatch* publication) {
  PYLX_TRACE_THIS("PylxClientImpl::DeletePublication");
  return guarded([&] {
    return sendObject<IVelaPublication, PylxPublication>(
        IID_IVelaClient, publication,
        [&](PylxPublication& p) { return session_.deletePublication(p); });
  });
}

HRESULT CVelaClient::InterpretMessage(IDispatch* response, int32_t options,
                                      IVelaMessageInfo** out) {
  return guarded([&] {
    return interpret<IVelaClientResponse, PylxClientResponse>(IID_IVelaClient, response, options,
                                                              out);
  });
}

// ---- the obsolete interface

IUnknown* CVelaClient1::findInterface(REFIID iid) {
  if (iid == IID_IVelaClient1) return static_cast<IVelaClient1*>(this);
  return nullptr;
}

HRESULT CVelaClient1::Connect(BSTR name, int32_t options, VARIANT security, BSTR model) {
  return guarded([&] {
    const com::Variant none;
    return owner().connect(IID_IVelaClient1, name, options, security, model, none, none);
  });
}

HRESULT CVelaClient1::Put(IVelaClientRequest* request) {
  return owner().put(IID_IVelaClient1, request);
}

HRESULT CVelaClient1::Publish(IVelaClientRequest* request, IVelaSubject1* subject) {
  return owner().pubSub(IID_IVelaClient1, CVelaClient::kPublish, request,
                        com::Variant::ofDispatch(subject));
}
HRESULT CVelaClient1::Subscribe(IVelaClientRequest* request, IVelaSubject1* subject) {
  return owner().pubSub(IID_IVelaClient1, CVelaClient::kSubscribe, request,
                        com::Variant::ofDispatch(subject));
}
HRESULT CVelaClient1::Unsubscribe(IVelaClientRequest* request, IVelaSubject1* subject) {
  return owner().pubSub(IID_IVelaClient1, CVelaClient::kUnsubscribe, request,
                        com::Variant::ofDispatch(subject));
}

HRESULT CVelaClient1::Get(VARIANT options, IVelaClientResponse** out) {
  return owner().get(IID_IVelaClient1, options, static_cast<IVelaClient1*>(this), out);
}

}  // namespace pylx
