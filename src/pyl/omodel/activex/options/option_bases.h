// The option properties several coclasses share, once each: the put
// options of messages and store and exception options (PylxCmnPutOptImpl)
// and the get options of get and retrieve options (PylxCmnGetOptImpl).
// Each is a base over the object-API object the coclass serves and calls
// its setter of the same name; a member is instantiated only where an
// interface has it. A BOOL is true only for VARIANT_TRUE.
#pragma once

#include <algorithm>
#include <vector>

#include "frame/stream_state.h"
#include "frame/text.h"
#include "frame/variant_data.h"
#include "pylo/vela_options.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_values.h"

namespace pylx {

inline constexpr size_t kProfileBytes = 132;

inline bool isTrue(VARIANT_BOOL value) { return value == VARIANT_TRUE; }

// A syncpoint definition taken from an argument object: the options keep
// theirs when it is refused.
template <class Options>
HRESULT putSyncpointArgument(IVelaSyncpointDef* argument, Options& options) {
  VelaSyncpointDef fresh(Vela::SyncFromProfile);
  HRESULT hr = getInnerOMObjectFromAxInterface<IVelaSyncpointDef>(argument, fresh);
  if (SUCCEEDED(hr)) options.setSyncpointDef(fresh);
  return hr;
}

// What put and get options share; a base of both.
template <class Options>
class PylxCmnOptImpl {
 public:
  HRESULT put_UseTheme(VARIANT_BOOL b) { return set(&Options::setUseTheme, b); }
  HRESULT put_RetainTheme(VARIANT_BOOL b) { return set(&Options::setRetainTheme, b); }
  HRESULT put_CloseTheme(VARIANT_BOOL b) { return set(&Options::setCloseTheme, b); }
  HRESULT put_NoEms(VARIANT_BOOL b) { return set(&Options::setNoEms, b); }
  HRESULT put_NoNotification(VARIANT_BOOL b) { return set(&Options::setNoNotification, b); }
  HRESULT put_TermSupported(VARIANT_BOOL b) { return set(&Options::setTermSupported, b); }
  HRESULT put_SuppressErrorProfile(VARIANT_BOOL b) {
    return set(&Options::setSuppressErrorProfile, b);
  }
  HRESULT put_Theme(int32_t theme) {
    options().setTheme(VelaTheme(static_cast<uint32_t>(theme)));
    return S_OK;
  }
  HRESULT put_ApiProfileName(BSTR name) {
    return putText(name, kProfileBytes, [&](const char* t) { options().setApiProfileName(t); });
  }
  HRESULT put_ErrorProfileName(BSTR name) {
    return putText(name, kProfileBytes, [&](const char* t) { options().setErrorProfileName(t); });
  }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* syncpoint) {
    return putSyncpointArgument(syncpoint, options());
  }

 protected:
  virtual ~PylxCmnOptImpl() = default;
  // The object-API object the settings go to.
  virtual Options& options() = 0;
  HRESULT set(void (Options::*setter)(bool), VARIANT_BOOL b) {
    (options().*setter)(isTrue(b));
    return S_OK;
  }
};

template <class Options>
class PylxCmnPutOptImpl : public PylxCmnOptImpl<Options> {
  using Base = PylxCmnOptImpl<Options>;

 public:
  HRESULT put_NewTheme(VARIANT_BOOL b) { return Base::set(&Options::setNewTheme, b); }
  HRESULT put_Datagram(VARIANT_BOOL b) { return Base::set(&Options::setDatagram, b); }
  HRESULT put_COD(VARIANT_BOOL b) { return Base::set(&Options::setCOD, b); }
  HRESULT put_COA(VARIANT_BOOL b) { return Base::set(&Options::setCOA, b); }
  HRESULT put_NoSyncAllowed(VARIANT_BOOL b) { return Base::set(&Options::setNoSyncAllowed, b); }
  HRESULT put_NoTransformation(VARIANT_BOOL b) {
    return Base::set(&Options::setNoTransformation, b);
  }
  HRESULT put_IncrementRetryCount(VARIANT_BOOL b) {
    return Base::set(&Options::setIncrementRetryCount, b);
  }
  // Only the two low bits count.
  HRESULT put_Selector(int32_t selector) {
    this->options().setSelector(static_cast<Vela::PutSelector>(selector & 0x3));
    return S_OK;
  }
  HRESULT get_Theme(int32_t* out) {
    if (!out) return E_POINTER;
    *out = static_cast<int32_t>(static_cast<uint32_t>(this->options().theme()));
    return S_OK;
  }
};

template <class Options>
class PylxCmnGetOptImpl : public PylxCmnOptImpl<Options> {
  using Base = PylxCmnOptImpl<Options>;

 public:
  HRESULT put_AnyTheme(VARIANT_BOOL b) { return Base::set(&Options::setAnyTheme, b); }
  HRESULT put_WaitIndefinite(VARIANT_BOOL b) { return Base::set(&Options::setWaitIndefinite, b); }
  HRESULT put_Operation(int32_t operation) {
    this->options().setOperation(static_cast<Vela::Operation>(operation));
    return S_OK;
  }
  HRESULT put_Selector(int32_t selector) {
    this->options().setSelector(static_cast<Vela::GetSelector>(selector));
    return S_OK;
  }
  HRESULT put_WaitInterval(int32_t wait) {
    this->options().setWaitInterval(wait);
    return S_OK;
  }
  HRESULT put_SubjectStyle(int32_t style) {
    this->options().setSubjectStyle(static_cast<Vela::Style>(style));
    return S_OK;
  }
  HRESULT put_MsgId(VARIANT id) { return setId(&Options::setMsgId, id); }
  HRESULT put_CorrelId(VARIANT id) { return setId(&Options::setCorrelId, id); }

 private:
  // At most the 24 bytes of an id count; the filter is unchanged on failure.
  HRESULT setId(void (Options::*setter)(const VelaMsgId&), const VARIANT& value) {
    std::vector<uint8_t> bytes;
    HRESULT hr = bytesFromVariant(value, bytes);
    if (FAILED(hr)) return hr;
    const int length = static_cast<int>(std::min<size_t>(bytes.size(), VelaMsgId::kLength));
    (this->options().*setter)(VelaMsgId(bytes.data(), length));
    return S_OK;
  }
};

}  // namespace pylx
