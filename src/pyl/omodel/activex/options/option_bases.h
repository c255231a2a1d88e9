// The option properties several coclasses share, once each: the put
// options of messages and store and exception options (PylxCmnPutOptImpl)
// and the get options of get and retrieve options (PylxCmnGetOptImpl).
// Each is a base over the object-API object the coclass serves and calls
// its setter of the same name; a member is instantiated only where an
// interface has it. A BOOL is true only for VARIANT_TRUE. Each member
// traces under the name of its base, with the value under its trace name.
#pragma once

#include <algorithm>
#include <vector>

#include "frame/object_arguments.h"
#include "frame/stream_state.h"
#include "frame/text.h"
#include "frame/trace.h"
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

// A member of the common base traces under the name of the base it serves.
#define PYLX_COMMON_BLOCK(member) \
  (kPut ? "PylxCmnPutOptImpl::" member : "PylxCmnGetOptImpl::" member)
#define PYLX_OPTION_TRACE(member, write) PYLX_TRACE_MEMBER(PYLX_COMMON_BLOCK(member), write)
// put_<Name> of a BOOL option: traced under block, stored by set<Name>.
#define PYLX_BOOL_OPTION(Name, block)                   \
  HRESULT put_##Name(VARIANT_BOOL b) {                  \
    PYLX_TRACE_MEMBER(block, this->traceBool(args, b)); \
    return this->set(&Options::set##Name, b);           \
  }

// What put and get options share; a base of both. Put options trace their
// BOOLs as "b", get options as "val".
template <class Options, bool kPut>
class PylxCmnOptImpl {
  static constexpr const char* kBoolName = kPut ? "b=" : "val=";

 public:
  PYLX_BOOL_OPTION(UseTheme, PYLX_COMMON_BLOCK("put_UseTheme"))
  PYLX_BOOL_OPTION(RetainTheme, PYLX_COMMON_BLOCK("put_RetainTheme"))
  PYLX_BOOL_OPTION(CloseTheme, PYLX_COMMON_BLOCK("put_CloseTheme"))
  PYLX_BOOL_OPTION(NoEms, PYLX_COMMON_BLOCK("put_NoEms"))
  PYLX_BOOL_OPTION(NoNotification, PYLX_COMMON_BLOCK("put_NoNotification"))
  PYLX_BOOL_OPTION(TermSupported, PYLX_COMMON_BLOCK("put_TermSupported"))
  PYLX_BOOL_OPTION(SuppressErrorProfile, PYLX_COMMON_BLOCK("put_SuppressErrorProfile"))
  HRESULT put_Theme(int32_t theme) {
    PYLX_OPTION_TRACE("put_Theme", PYLX_ARG("val", theme));
    options().setTheme(VelaTheme(static_cast<uint32_t>(theme)));
    return S_OK;
  }
  // The names and objects are not traced.
  HRESULT put_ApiProfileName(BSTR name) {
    PYLX_OPTION_TRACE("put_ApiProfileName", (void)0);
    return putText(name, kProfileBytes, [&](const char* t) { options().setApiProfileName(t); });
  }
  HRESULT put_ErrorProfileName(BSTR name) {
    PYLX_OPTION_TRACE("put_ErrorProfileName", (void)0);
    return putText(name, kProfileBytes, [&](const char* t) { options().setErrorProfileName(t); });
  }
  HRESULT put_SyncpointDef(IVelaSyncpointDef* syncpoint) {
    PYLX_OPTION_TRACE("put_SyncpointDef", (void)0);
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
  static void traceBool(VelaTraceStream& args, VARIANT_BOOL b) {
    args << kBoolName << static_cast<int>(b) << "; ";
  }
};

template <class Options>
class PylxCmnPutOptImpl : public PylxCmnOptImpl<Options, true> {
 public:
  PYLX_BOOL_OPTION(NewTheme, "PylxCmnPutOptImpl::put_NewTheme")
  PYLX_BOOL_OPTION(Datagram, "PylxCmnPutOptImpl::put_Datagram")
  PYLX_BOOL_OPTION(COD, "PylxCmnPutOptImpl::put_COD")
  PYLX_BOOL_OPTION(COA, "PylxCmnPutOptImpl::put_COA")
  PYLX_BOOL_OPTION(NoSyncAllowed, "PylxCmnPutOptImpl::put_NoSyncAllowed")
  PYLX_BOOL_OPTION(NoTransformation, "PylxCmnPutOptImpl::put_NoTransformation")
  PYLX_BOOL_OPTION(IncrementRetryCount, "PylxCmnPutOptImpl::put_IncrementRetryCount")
  // Only the two low bits count.
  HRESULT put_Selector(int32_t selector) {
    PYLX_TRACE_MEMBER("PylxCmnPutOptImpl::put_Selector", PYLX_ARG("selector", selector));
    this->options().setSelector(static_cast<Vela::PutSelector>(selector & 0x3));
    return S_OK;
  }
  HRESULT get_Theme(int32_t* out) {
    PYLX_TRACE_THIS("PylxCmnPutOptImpl::get_Theme");
    if (!out) return E_POINTER;
    *out = static_cast<int32_t>(static_cast<uint32_t>(this->options().theme()));
    return S_OK;
  }
};

template <class Options>
class PylxCmnGetOptImpl : public PylxCmnOptImpl<Options, false> {
 public:
  PYLX_BOOL_OPTION(AnyTheme, "PylxCmnGetOptImpl::put_AnyTheme")
  PYLX_BOOL_OPTION(WaitIndefinite, "PylxCmnGetOptImpl::put_WaitIndefinite")
  HRESULT put_Operation(int32_t operation) {
    PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_Operation", PYLX_ARG("val", operation));
    this->options().setOperation(static_cast<Vela::Operation>(operation));
    return S_OK;
  }
  HRESULT put_Selector(int32_t selector) {
    PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_Selector", PYLX_ARG("val", selector));
    this->options().setSelector(static_cast<Vela::GetSelector>(selector));
    return S_OK;
  }
  HRESULT put_WaitInterval(int32_t wait) {
    PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_WaitInterval", PYLX_ARG("val", wait));
    this->options().setWaitInterval(wait);
    return S_OK;
  }
  HRESULT put_SubjectStyle(int32_t style) {
    PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_SubjectStyle", PYLX_ARG("val", style));
    this->options().setSubjectStyle(static_cast<Vela::Style>(style));
    return S_OK;
  }
  // An id filter is traced by its VARIANT type number.
  HRESULT put_MsgId(VARIANT id) {
    PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_MsgId", PYLX_ARG("val", id.vt));
    return setId(&Options::setMsgId, id);
  }
  HRESULT put_CorrelId(VARIANT id) {
    PYLX_TRACE_MEMBER("PylxCmnGetOptImpl::put_CorrelId", PYLX_ARG("val", id.vt));
    return setId(&Options::setCorrelId, id);
  }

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

#undef PYLX_BOOL_OPTION
#undef PYLX_OPTION_TRACE
#undef PYLX_COMMON_BLOCK
