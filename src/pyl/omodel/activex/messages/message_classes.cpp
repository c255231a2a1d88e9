#include "messages/message_classes.h"

#include "frame/data_length.h"
#include "frame/text.h"
#include "frame/trace.h"

namespace pylx {
namespace {

constexpr size_t kServiceBytes = 133;

// The interface map of a message class: its own interface answers IDispatch
// too; with errors, ISupportErrorInfo.
template <class I, class C>
IUnknown* answer(C* object, REFIID iid, bool errors) {
  if (iid == I::typeInfo().iid || iid == IID_IDispatch) return static_cast<I*>(object);
  if constexpr (std::is_base_of_v<com::SupportErrorInfo, C>)
    if (errors && iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(object);
  return nullptr;
}

// An object argument (a subject or security definition) read into a fresh
// Value: a null one is E_POINTER, one without I E_INVALIDARG or, when
// keepQueryFailure, the query's own failure.
template <class I, class Value, class Set>
HRESULT putTypedArgument(IDispatch* argument, bool keepQueryFailure, Set&& set) {
  if (!argument) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  com::Ptr<I> typed;
  HRESULT hr = argument->QueryInterface(I::typeInfo().iid, typed.putVoid());
  if (FAILED(hr) || !typed) {
    PYLX_WARN("QueryInterface() failed");
    return keepQueryFailure && FAILED(hr) ? hr : E_INVALIDARG;
  }
  return putObjectArgument<I, Value>(typed.get(), std::forward<Set>(set));
}

}  // namespace

IUnknown* CVelaClientResponse::findInterface(REFIID iid) {
  return answer<IVelaClientResponse>(this, iid, false);
}
IUnknown* CVelaBeRequest::findInterface(REFIID iid) {
  return answer<IVelaBeRequest>(this, iid, false);
}
IUnknown* CVelaClientRequest::findInterface(REFIID iid) {
  return answer<IVelaClientRequest>(this, iid, true);
}
IUnknown* CVelaBeResponse::findInterface(REFIID iid) {
  return answer<IVelaBeResponse>(this, iid, true);
}
IUnknown* CVelaStorable::findInterface(REFIID iid) {
  return answer<IVelaStorable>(this, iid, true);
}
IUnknown* CVelaExceptionMessage::findInterface(REFIID iid) {
  return answer<IVelaExceptionMessage>(this, iid, true);
}
IUnknown* CVelaPublication::findInterface(REFIID iid) {
  return answer<IVelaPublication>(this, iid, true);
}
IUnknown* CVelaSubscription::findInterface(REFIID iid) {
  return answer<IVelaSubscription>(this, iid, false);
}

// ---- client request

HRESULT CVelaClientRequest::put_ILSData(IVelaILSData* data) {
  PYLX_TRACE_THIS("PylxCmnPutOptImpl::put_ILSData");
  return putObjectArgument<IVelaILSData, VelaILSData>(
      data, [&](const VelaILSData& value) { inner_.setILSData(value); });
}
HRESULT CVelaClientRequest::put_SecurityDef(IVelaSecurityDef* definition) {
  PYLX_TRACE_THIS("PylxClientRequestImpl::put_SecurityDef");
  return putObjectArgument<IVelaSecurityDef, VelaSecurityDef>(
      definition, [&](const VelaSecurityDef& value) { inner_.setSecurityDef(value); });
}
HRESULT CVelaClientRequest::put_ServiceName(BSTR name) {
  PYLX_TRACE_THIS("PylxClientRequestImpl::put_ServiceName");
  return putText(name, kServiceBytes, [&](const char* t) { inner_.setServiceName(t); });
}

// ---- business-element response

HRESULT CVelaBeResponse::put_Notification(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxCmnPutOptImpl::put_Notification", PYLX_ARG("b", b));
  inner_.setNotification(isTrue(b));
  return S_OK;
}
HRESULT CVelaBeResponse::put_ILSData(IVelaILSData* data) {
  PYLX_TRACE_THIS("PylxCmnPutOptImpl::put_ILSData");
  return putObjectArgument<IVelaILSData, VelaILSData>(
      data, [&](const VelaILSData& value) { inner_.setILSData(value); });
}
HRESULT CVelaBeResponse::put_SecurityDef(IVelaSecurityDef* definition) {
  PYLX_TRACE_THIS("PylxElementResponseImpl::put_SecurityDef");
  return putObjectArgument<IVelaSecurityDef, VelaSecurityDef>(
      definition, [&](const VelaSecurityDef& value) { inner_.setSecurityDef(value); });
}

// ---- storable

HRESULT CVelaStorable::put_Theme(int32_t theme) {
  PYLX_TRACE_MEMBER("CVelaStorable::put_Theme", PYLX_ARG("val", theme));
  inner_.setTheme(VelaTheme(static_cast<uint32_t>(theme)));
  return S_OK;
}

// ---- exception message

#define PYLX_EXCEPTION_SETTER(Name, name, Type)                             \
  HRESULT CVelaExceptionMessage::put_##Name(int32_t value) {                \
    PYLX_TRACE_MEMBER("PylxExcMsgImpl::put_" #Name, PYLX_ARG(name, value)); \
    inner_.set##Name(static_cast<Type>(value));                             \
    return S_OK;                                                            \
  }
#define PYLX_EXCEPTION_RESULT_SETTER(Name, name, Type)                                   \
  HRESULT CVelaExceptionMessage::put_##Name(int32_t which, int32_t value) {              \
    PYLX_TRACE_MEMBER("PylxExcMsgImpl::put_" #Name, PYLX_ARG("which", which);            \
                      PYLX_ARG(name, value));                                            \
    inner_.set##Name(static_cast<Vela::ErrorSubclass>(which), static_cast<Type>(value)); \
    return S_OK;                                                                         \
  }
PYLX_EXCEPTION_SETTER(Elements, "elements", uint32_t)
PYLX_EXCEPTION_SETTER(CallType, "type", Vela::CallType)
PYLX_EXCEPTION_SETTER(Status, "status", Vela::ErrorStatus)
PYLX_EXCEPTION_RESULT_SETTER(CompCode, "code", Vela::CompCode)
PYLX_EXCEPTION_RESULT_SETTER(ReturnCode, "code", int)
PYLX_EXCEPTION_RESULT_SETTER(Reason, "reason", int)
PYLX_EXCEPTION_RESULT_SETTER(OperationType, "type", int)
PYLX_EXCEPTION_RESULT_SETTER(Position, "position", int)
PYLX_EXCEPTION_RESULT_SETTER(ErrorType, "type", Vela::ErrorType)
#undef PYLX_EXCEPTION_SETTER
#undef PYLX_EXCEPTION_RESULT_SETTER

HRESULT CVelaExceptionMessage::put_AdditionalInfo(int32_t which, BSTR text) {
  PYLX_TRACE_MEMBER("PylxExcMsgImpl::put_AdditionalInfo", PYLX_ARG("which", which));
  return putText(text, kNameBytes * 2, [&](const char* t) {
    inner_.setAdditionalInfo(static_cast<Vela::ErrorSubclass>(which), t);
  });
}

// A refused buffer is reported as E_OUTOFMEMORY: S_OK would hide its loss.
HRESULT CVelaExceptionMessage::SetUserBuffer(VARIANT buffer, int32_t length) {
  PYLX_TRACE_MEMBER("PylxExcMsgImpl::SetUserBuffer", PYLX_ARG("data", buffer.vt);
                    PYLX_ARG("length", length));
  return setBytesWithLength(buffer, length, CLSID_VelaExceptionMessage, IID_IVelaExceptionMessage,
                            [&](const void* d, int n) { return inner_.setUserBuffer(d, n); });
}

// ---- publication and subscription

HRESULT CVelaPublication::put_SyncpointDef(IDispatch* syncpoint) {
  PYLX_TRACE_THIS("PylxCmnPutOptImpl::put_SyncpointDef");
  return putObjectArgument<IVelaSyncpointDef, VelaSyncpointDef>(
      syncpoint, [&](const VelaSyncpointDef& value) { inner_.setSyncpointDef(value); });
}
HRESULT CVelaPublication::put_ILSData(IDispatch* data) {
  PYLX_TRACE_THIS("PylxCmnPutOptImpl::put_ILSData");
  return putObjectArgument<IVelaILSData, VelaILSData>(
      data, [&](const VelaILSData& value) { inner_.setILSData(value); });
}
HRESULT CVelaPublication::put_SecurityDef(IDispatch* definition) {
  PYLX_TRACE_THIS("PylxPublicationImpl::put_SecurityDef");
  return putTypedArgument<IVelaSecurityDef, VelaSecurityDef>(
      definition, false, [&](const VelaSecurityDef& value) { inner_.setSecurityDef(value); });
}
HRESULT CVelaPublication::put_Subject(IDispatch* subject) {
  PYLX_TRACE_THIS("PylxPublicationImpl::put_Subject");
  return putTypedArgument<IVelaSubject, PylxSubject>(
      subject, false, [&](const VelaSubject& value) { inner_.setSubject(value); });
}
HRESULT CVelaPublication::put_ServiceName(BSTR name) {
  PYLX_TRACE_THIS("PylxPublicationImpl::put_ServiceName");
  return putText(name, kServiceBytes, [&](const char* t) { inner_.setServiceName(t); });
}
HRESULT CVelaPublication::put_Retain(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxPublicationImpl::put_Retain", PYLX_ARG("b", b));
  inner_.setRetain(isTrue(b));
  return S_OK;
}

HRESULT CVelaSubscription::put_SyncpointDef(IDispatch* syncpoint) {
  PYLX_TRACE_THIS("PylxCmnPutOptImpl::put_SyncpointDef");
  return putObjectArgument<IVelaSyncpointDef, VelaSyncpointDef>(
      syncpoint, [&](const VelaSyncpointDef& value) { inner_.setSyncpointDef(value); });
}
HRESULT CVelaSubscription::put_ILSData(IDispatch* data) {
  PYLX_TRACE_THIS("PylxCmnPutOptImpl::put_ILSData");
  return putObjectArgument<IVelaILSData, VelaILSData>(
      data, [&](const VelaILSData& value) { inner_.setILSData(value); });
}
HRESULT CVelaSubscription::put_SecurityDef(IDispatch* definition) {
  PYLX_TRACE_THIS("PylxSubscriptionImpl::put_SecurityDef");
  return putTypedArgument<IVelaSecurityDef, VelaSecurityDef>(
      definition, true, [&](const VelaSecurityDef& value) { inner_.setSecurityDef(value); });
}
HRESULT CVelaSubscription::put_Subject(IDispatch* subject) {
  PYLX_TRACE_THIS("PylxSubscriptionImpl::put_Subject");
  return putTypedArgument<IVelaSubject, PylxSubject>(
      subject, true, [&](const VelaSubject& value) { inner_.setSubject(value); });
}
HRESULT CVelaSubscription::put_ServiceName(BSTR name) {
  PYLX_TRACE_THIS("PylxSubscriptionImpl::put_ServiceName");
  return putText(name, kServiceBytes, [&](const char* t) { inner_.setServiceName(t); });
}
HRESULT CVelaSubscription::put_NewPubsOnly(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxSubscriptionImpl::put_NewPubsOnly", PYLX_ARG("b", b));
  inner_.setNewPubsOnly(isTrue(b));
  return S_OK;
}
HRESULT CVelaSubscription::put_OnRequest(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxSubscriptionImpl::put_OnRequest", PYLX_ARG("b", b));
  inner_.setOnRequest(isTrue(b));
  return S_OK;
}

}  // namespace pylx
