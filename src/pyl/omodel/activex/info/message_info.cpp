#include "info/message_info.h"

#include "frame/ax_helper.h"
#include "frame/text.h"
#include "frame/trace.h"
#include "frame/variant_data.h"
#include "info/error_object.h"
#include "messages/message_classes.h"
#include "themes/workflow.h"

namespace pylx {
namespace {

template <class I, class C>
IUnknown* answer(C* object, REFIID iid) {
  if (iid == I::typeInfo().iid || iid == IID_IDispatch) return static_cast<I*>(object);
  return nullptr;
}

HRESULT giveInfoText(const char* text, BSTR* out) {
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  return giveText(text, out);
}

template <class E>
HRESULT giveEnum(E* out, int32_t value) {
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *out = static_cast<E>(value);
  return S_OK;
}

// A received message of the information as a new object that holds the
// session the information came from.
template <class C, class I, class Message>
HRESULT giveMessage(const Message& message, IUnknown* session, I** out) {
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  return AxHelper::createAxObject<C>(out, [&](C& made) {
    made.inner() = message;
    made.setSession(session);
  });
}

}  // namespace

// ---- message information

IUnknown* CVelaMessageInfo::findInterface(REFIID iid) {
  return answer<IVelaMessageInfo>(this, iid);
}

HRESULT CVelaMessageInfo::get_Workflow(IVelaWorkflow** out) {
  PYLX_TRACE_THIS("CVelaMessageInfo::get_Workflow");
  return AxHelper::createAxObjectWithImpl<CVelaWorkflow>(PylxWorkflow(inner_.getWorkflow()), out);
}
HRESULT CVelaMessageInfo::get_Theme(int32_t* out) {
  PYLX_TRACE_THIS("CVelaMessageInfo::get_Theme");
  return giveNumber(out, static_cast<int32_t>(static_cast<unsigned long>(inner_.getTheme())));
}
HRESULT CVelaMessageInfo::get_Exception(IVelaExceptionInfo** out) {
  PYLX_TRACE_THIS("CVelaMessageInfo::get_Exception");
  return AxHelper::createAxObjectWithImpl<CVelaExceptionInfo>(inner_.getException(), out);
}
HRESULT CVelaMessageInfo::get_BeRequest(IVelaBeRequest** out) {
  PYLX_TRACE_THIS("CVelaMessageInfo::get_BeRequest");
  return giveMessage<CVelaBeRequest>(inner_.getBeRequest(), session_.get(), out);
}
HRESULT CVelaMessageInfo::get_ClientResponse(IVelaClientResponse** out) {
  PYLX_TRACE_THIS("CVelaMessageInfo::get_ClientResponse");
  return giveMessage<CVelaClientResponse>(inner_.getClientResponse(), session_.get(), out);
}
HRESULT CVelaMessageInfo::get_HasTheme(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasTheme());
}
HRESULT CVelaMessageInfo::get_HasMessage(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasMessage());
}
HRESULT CVelaMessageInfo::get_HasWorkflow(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasWorkflow());
}
HRESULT CVelaMessageInfo::get_HasException(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasException());
}

// ---- exception information

IUnknown* CVelaExceptionInfo::findInterface(REFIID iid) {
  return answer<IVelaExceptionInfo>(this, iid);
}

HRESULT CVelaExceptionInfo::get_ErrorData(IVelaExcErrorData** out) {
  PYLX_TRACE_THIS("CVelaExceptionInfo::get_ErrorData");
  return AxHelper::createAxObjectWithImpl<CVelaExcErrorData>(inner_.getErrorData(), out);
}
HRESULT CVelaExceptionInfo::get_Timestamp(IVelaTimestamp** out) {
  PYLX_TRACE_THIS("CVelaExceptionInfo::get_Timestamp");
  return AxHelper::createAxObjectWithImpl<CVelaTimestamp>(inner_.getTimestamp(), out);
}
HRESULT CVelaExceptionInfo::get_VelaConfig(IVelaConfig** out) {
  PYLX_TRACE_THIS("CVelaExceptionInfo::get_VelaConfig");
  return AxHelper::createAxObjectWithImpl<CVelaConfig>(inner_.getVelaConfig(), out);
}
HRESULT CVelaExceptionInfo::get_SystemConfig(IVelaSystemConfig** out) {
  PYLX_TRACE_THIS("CVelaExceptionInfo::get_SystemConfig");
  return AxHelper::createAxObjectWithImpl<CVelaSystemConfig>(inner_.getSystemConfig(), out);
}

// A byte vector (VT_ARRAY|VT_UI1), as a trailer's data; empty without data.
HRESULT CVelaExceptionInfo::get_UserData(VARIANT* out) {
  PYLX_TRACE_THIS("CVelaExceptionInfo::get_UserData");
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  unsigned long length = 0;
  const void* data = inner_.getUserData(length);
  return bytesToByteVector(data, length, out);
}
HRESULT CVelaExceptionInfo::get_UserDataAsString(BSTR* out) {
  PYLX_TRACE_THIS("CVelaExceptionInfo::get_UserDataAsString");
  unsigned long length = 0;
  const void* data = inner_.getUserData(length);
  return makeBstrFromBinData(static_cast<const char*>(data), data ? length : 0, out);
}
HRESULT CVelaExceptionInfo::get_HasErrorData(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasErrorData());
}
HRESULT CVelaExceptionInfo::get_HasTimestamp(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasTimestamp());
}
HRESULT CVelaExceptionInfo::get_HasVelaConfig(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasVelaConfig());
}
HRESULT CVelaExceptionInfo::get_HasSystemConfig(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasSystemConfig());
}
HRESULT CVelaExceptionInfo::get_HasUserData(VARIANT_BOOL* out) {
  return giveBool(out, inner_.hasUserData());
}

// ---- error data, configurations

IUnknown* CVelaExcErrorData::findInterface(REFIID iid) {
  return answer<IVelaExcErrorData>(this, iid);
}

HRESULT CVelaExcErrorData::get_Error(IVelaError** out) {
  PYLX_TRACE_THIS("CVelaExcErrorData::get_Error");
  return AxHelper::createAxObjectWithImpl<CVelaError>(inner_.getError(), out);
}
HRESULT CVelaExcErrorData::get_CallType(int32_t* out) {
  return giveNumber(out, static_cast<int32_t>(inner_.getCallType()));
}
HRESULT CVelaExcErrorData::get_QueueName(BSTR* out) {
  return giveInfoText(inner_.getQueueName(), out);
}

IUnknown* CVelaConfig::findInterface(REFIID iid) { return answer<IVelaConfig>(this, iid); }
HRESULT CVelaConfig::get_ElementType(VELAAPPTYPE* out) {
  return giveEnum(out, static_cast<int32_t>(inner_.getElementType()));
}
HRESULT CVelaConfig::get_ElementName(BSTR* out) {
  return giveInfoText(inner_.getElementName(), out);
}
HRESULT CVelaConfig::get_ComponentName(BSTR* out) {
  return giveInfoText(inner_.getComponentName(), out);
}
HRESULT CVelaConfig::get_QueueName(BSTR* out) { return giveInfoText(inner_.getQueueName(), out); }
HRESULT CVelaConfig::get_ServiceName(BSTR* out) {
  return giveInfoText(inner_.getServiceName(), out);
}
HRESULT CVelaConfig::get_NodeName(BSTR* out) { return giveInfoText(inner_.getNodeName(), out); }

IUnknown* CVelaSystemConfig::findInterface(REFIID iid) {
  return answer<IVelaSystemConfig>(this, iid);
}
HRESULT CVelaSystemConfig::get_EnvType(VELAENVTYPE* out) {
  return giveEnum(out, static_cast<int32_t>(inner_.getEnvType()));
}
HRESULT CVelaSystemConfig::get_EnvOS(VELAENVOS* out) {
  return giveEnum(out, static_cast<int32_t>(inner_.getEnvOS()));
}
HRESULT CVelaSystemConfig::get_DomainName(BSTR* out) {
  return giveInfoText(inner_.getDomainName(), out);
}
HRESULT CVelaSystemConfig::get_ProgramName(BSTR* out) {
  return giveInfoText(inner_.getProgramName(), out);
}
HRESULT CVelaSystemConfig::get_UserId(BSTR* out) { return giveInfoText(inner_.getUserId(), out); }
HRESULT CVelaSystemConfig::get_ThreadId(int32_t* out) {
  return giveNumber(out, static_cast<int32_t>(inner_.getThreadId()));
}
HRESULT CVelaSystemConfig::get_ProcessId(int32_t* out) {
  return giveNumber(out, static_cast<int32_t>(inner_.getProcessId()));
}

}  // namespace pylx
