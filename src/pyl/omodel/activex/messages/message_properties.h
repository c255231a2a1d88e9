// The message properties every message class shares (PylxMessageImpl): a
// mixin over the class's dual interface I whose members, named as the
// interfaces name them, stand in for the interface's methods wherever I has
// them. Each reads or writes the message core at the time of the call;
// getters of the ids read the record's bytes, their setters replace the id
// objects a put sends.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "frame/ax_helper.h"
#include "frame/data_length.h"
#include "frame/text.h"
#include "frame/trace.h"
#include "frame/variant_data.h"
#include "pylo/pylx_messages.h"
#include "values/ils_log.h"
#include "values/small_values.h"

namespace pylx {

// An out pointer checked, the value handed out and noted.
inline HRESULT giveNumber(int32_t* out, int32_t value) {
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *out = value;
  PYLX_TRACE_LINE("!!! - Return value: %d\n", static_cast<int>(value));
  return S_OK;
}

inline HRESULT giveBool(VARIANT_BOOL* out, bool value) {
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  PYLX_TRACE_LINE("!!! - Return value: %d\n", static_cast<int>(*out));
  return S_OK;
}

// A text that may be absent (null gives a null BSTR), noted as returned.
inline HRESULT giveOptionalText(const char* text, BSTR* out) {
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  if (!text) {
    *out = nullptr;
    return S_OK;
  }
  PYLX_TRACE_LINE("!!! - Return value: %s\n", text);
  return giveText(text, out);
}

// A received message's or the message object's inline-service data as a
// new object that holds owner; null and S_OK when there is none.
inline HRESULT giveILSData(VelaILSData* data, IUnknown* owner, IVelaILSData** out) {
  std::unique_ptr<VelaILSData> held(data);
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *out = nullptr;
  if (!held) {
    PYLX_TRACE_LINE("!!! - %s\n", "No ILS data available.");
    return S_OK;
  }
  HRESULT hr = AxHelper::createAxObject<CVelaILSData>(out, [&](CVelaILSData& object) {
    object.inner() = *held;
    object.setOwner(owner);
  });
  if (FAILED(hr)) PYLX_WARN("Failed to create ActiveX object");
  return hr;
}

#define PYLX_MESSAGE_NUMBER_GETTER(Name, read)                   \
  HRESULT get_##Name(int32_t* out) {                             \
    PYLX_TRACE_THIS("PylxMessageImpl::get_" #Name);              \
    return giveNumber(out, static_cast<int32_t>(view().read())); \
  }
#define PYLX_MESSAGE_NUMBER_SETTER(Name)                                      \
  HRESULT put_##Name(int32_t value) {                                         \
    PYLX_TRACE_MEMBER("PylxMessageImpl::put_" #Name, PYLX_ARG("val", value)); \
    view().set##Name(value);                                                  \
    return S_OK;                                                              \
  }

template <class I>
class PylxMessageImpl : public com::Dispatch<I> {
 public:
  PYLX_MESSAGE_NUMBER_GETTER(MsgType, msgType)
  PYLX_MESSAGE_NUMBER_GETTER(Priority, priority)
  PYLX_MESSAGE_NUMBER_GETTER(Persistence, persistence)
  PYLX_MESSAGE_NUMBER_GETTER(Format, format)
  PYLX_MESSAGE_NUMBER_GETTER(Feedback, feedback)
  PYLX_MESSAGE_NUMBER_GETTER(Expiry, expiry)
  PYLX_MESSAGE_NUMBER_GETTER(Codepage, codepage)
  PYLX_MESSAGE_NUMBER_GETTER(Encoding, encoding)
  PYLX_MESSAGE_NUMBER_GETTER(Status, status)
  PYLX_MESSAGE_NUMBER_GETTER(MsgDataLength, msgLength)
  PYLX_MESSAGE_NUMBER_GETTER(TagDataLength, tagLength)
  PYLX_MESSAGE_NUMBER_GETTER(BackoutCount, backoutCount)
  PYLX_MESSAGE_NUMBER_SETTER(Priority)
  PYLX_MESSAGE_NUMBER_SETTER(Persistence)
  PYLX_MESSAGE_NUMBER_SETTER(Format)
  PYLX_MESSAGE_NUMBER_SETTER(Feedback)
  PYLX_MESSAGE_NUMBER_SETTER(Expiry)
  PYLX_MESSAGE_NUMBER_SETTER(Codepage)
  PYLX_MESSAGE_NUMBER_SETTER(Encoding)

  HRESULT get_MsgId(VARIANT* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_MsgId");
    return giveId(view().recordMsgId(), out);
  }
  HRESULT get_CorrelId(VARIANT* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_CorrelId");
    return giveId(view().recordCorrelId(), out);
  }
  HRESULT put_MsgId(VARIANT id) {
    PYLX_TRACE_MEMBER("PylxMessageImpl::put_MsgId", PYLX_ARG("val", id.vt));
    return takeId(id, [&](const VelaMsgId& made) { view().setMsgId(made); });
  }
  HRESULT put_CorrelId(VARIANT id) {
    PYLX_TRACE_MEMBER("PylxMessageImpl::put_CorrelId", PYLX_ARG("val", id.vt));
    return takeId(id, [&](const VelaMsgId& made) { view().setCorrelId(made); });
  }

  HRESULT get_MsgBuffer(VARIANT* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_MsgBuffer");
    return setBinDataToVariant(view().msgBuffer(), lengthOf(view().msgLength()), out);
  }
  HRESULT get_TagBuffer(VARIANT* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_TagBuffer");
    return setBinDataToVariant(view().tagBuffer(), lengthOf(view().tagLength()), out);
  }
  HRESULT get_MsgBufferAsString(BSTR* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_MsgBufferAsString");
    return makeBstrFromBinData(static_cast<const char*>(view().msgBuffer()),
                               lengthOf(view().msgLength()), out);
  }
  HRESULT get_TagBufferAsString(BSTR* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_TagBufferAsString");
    return makeBstrFromBinData(static_cast<const char*>(view().tagBuffer()),
                               lengthOf(view().tagLength()), out);
  }
  HRESULT SetMsgBuffer(VARIANT buffer, int32_t length) {
    PYLX_TRACE_MEMBER("PylxMessageImpl::SetMsgBuffer", PYLX_ARG("data", buffer.vt);
                      PYLX_ARG("length", length));
    return setBytesWithLength(buffer, length, classId(), I::typeInfo().iid,
                              [&](const void* d, int n) { return view().setMsgBuffer(d, n); });
  }
  HRESULT SetTagBuffer(VARIANT buffer, int32_t length) {
    PYLX_TRACE_MEMBER("PylxMessageImpl::SetTagBuffer", PYLX_ARG("data", buffer.vt);
                      PYLX_ARG("length", length));
    return setBytesWithLength(buffer, length, classId(), I::typeInfo().iid,
                              [&](const void* d, int n) { return view().setTagBuffer(d, n); });
  }

  HRESULT get_FormatName(BSTR* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_FormatName");
    return giveName(view().formatName(), out);
  }
  HRESULT get_MsgName(BSTR* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_MsgName");
    return giveName(view().msgName(), out);
  }
  HRESULT get_Subject(BSTR* out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_Subject");
    return giveName(view().subjectName(), out);
  }
  HRESULT put_FormatName(BSTR name) {
    PYLX_TRACE_THIS("PylxMessageImpl::put_FormatName");
    return putText(name, kNameBytes, [&](const char* t) { view().setFormatName(t); });
  }
  HRESULT put_MsgName(BSTR name) {
    PYLX_TRACE_THIS("PylxMessageImpl::put_MsgName");
    return putText(name, kNameBytes, [&](const char* t) { view().setMsgName(t); });
  }

  // A copy of the message's timestamp; it does not follow the message.
  HRESULT get_Timestamp(IVelaTimestamp** out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_Timestamp");
    if (!out) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    HRESULT hr = AxHelper::createAxObjectWithImpl<CVelaTimestamp>(view().timestamp(), out);
    if (FAILED(hr)) PYLX_WARN("Failed to convert object to interface");
    return hr;
  }
  HRESULT get_ILSData(IVelaILSData** out) {
    PYLX_TRACE_THIS("PylxMessageImpl::get_ILSData");
    return giveILSData(view().getILSData(), ilsOwner(), out);
  }

 protected:
  virtual ~PylxMessageImpl() = default;
  // The message core of the class's message (getMessageImpl).
  virtual PylxMessageView view() const = 0;
  // The class whose ProgID the buffer setters' error objects name (getClassId).
  virtual const CLSID& classId() const = 0;
  // What the inline-service data handed out keep alive.
  virtual IUnknown* ilsOwner() = 0;

 private:
  static unsigned long lengthOf(int32_t length) {
    return length > 0 ? static_cast<unsigned long>(length) : 0;
  }
  static HRESULT giveId(const uint8_t* id, VARIANT* out) {
    if (!out) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    HRESULT hr = setBinDataToVariant(id, VelaMsgId::kLength, out);
    if (FAILED(hr)) PYLX_WARN("Failed to create data");
    return hr;
  }
  template <class Set>
  static HRESULT takeId(const VARIANT& value, Set&& set) {
    std::vector<uint8_t> bytes;
    HRESULT hr = bytesFromVariant(value, bytes);
    if (FAILED(hr)) {
      PYLX_WARN("Failed to extract data");
      return hr;
    }
    set(VelaMsgId(bytes.data(),
                  static_cast<int>(std::min<size_t>(bytes.size(), VelaMsgId::kLength))));
    return S_OK;
  }
  static HRESULT giveName(const char* text, BSTR* out) {
    if (!out) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    PYLX_TRACE_LINE("!!! - Return value: %s\n", text);
    return giveText(text, out);
  }
};

#undef PYLX_MESSAGE_NUMBER_GETTER
#undef PYLX_MESSAGE_NUMBER_SETTER

}  // namespace pylx
