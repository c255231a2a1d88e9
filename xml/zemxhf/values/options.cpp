#include "values/options.h"

#include "frame/helper.h"
#include "frame/member_trace.h"
#include "frame/results.h"
#include "frame/text.h"
#include "values/encoding.h"
#include "values/option_codecs.h"
#include "values/state_codecs.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

namespace {

template <class Options>
HRESULT setBits(Options& options, int32_t bits) {
  options.setOptions(static_cast<uint32_t>(bits));
  return S_OK;
}

HRESULT encodingView(ZemEncoding& encoding, IUnknown* owner, IZemEncoding** out) {
  return ZemAxHelper::createOwned<CZemEncoding>(encoding, owner, IID_IZemEncoding, out);
}

// Copied in only when the argument's state was read.
HRESULT loadEncoding(IDispatch* argument, ZemEncoding& encoding) {
  return com::guardedCall([&]() -> HRESULT {
    ZemEncoding loaded(encoding);
    const HRESULT hr = loadDataFrom<EncodingState>(argument, loaded);
    if (SUCCEEDED(hr)) encoding = loaded;
    return hr;
  });
}

template <class Options>
HRESULT setUri(Options& options, BSTR uri) {
  return com::guardedCall([&] {
    options.setNsUri(zemStrOf(uri));
    return S_OK;
  });
}

// A null BSTR for an empty URI.
template <class Options>
HRESULT giveUri(const Options& options, BSTR* out) {
  if (!out) return E_POINTER;
  return com::guardedCall([&]() -> HRESULT {
    const ZemStr uri = options.getNsUri();
    *out = nullptr;
    return uri.getUtf16Len() == 0 ? S_OK : giveText(uri, out);
  });
}

}  // namespace

CZemMsgCreateOptions::CZemMsgCreateOptions() { hookDispids({kStateDispid}); }
IUnknown* CZemMsgCreateOptions::findInterface(REFIID iid) {
  if (iid == IID_IZemMsgCreateOptions || iid == IID_IDispatch)
    return static_cast<IZemMsgCreateOptions*>(this);
  return nullptr;
}
HRESULT CZemMsgCreateOptions::put_Options(int32_t bits) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(setBits(options_, bits));
}
HRESULT CZemMsgCreateOptions::get_Options(int32_t* bits) {
  ZEMXHF_TRACED_GIVE(bits, options_.getOptions());
}
HRESULT CZemMsgCreateOptions::put_Encoding(IDispatch* encoding) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(loadEncoding(encoding, options_.getEncoding()));
}
HRESULT CZemMsgCreateOptions::get_Encoding(IZemEncoding** encoding) {
  ZEMXHF_TRACE_MEMBER();
  if (!encoding) return trc.nullPointer();
  return trc.result(encodingView(options_.getEncoding(), identity(), encoding));
}
HRESULT CZemMsgCreateOptions::put_NsUri(BSTR uri) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(setUri(options_, uri));
}
HRESULT CZemMsgCreateOptions::get_NsUri(BSTR* uri) {
  ZEMXHF_TRACE_MEMBER();
  if (!uri) return trc.nullPointer();
  return trc.result(giveUri(options_, uri));
}
bool CZemMsgCreateOptions::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result,
                                      HRESULT* hr) {
  return answerState<CreateOptState>(id, flags, options_, result, hr);
}

CZemMsgWriteOptions::CZemMsgWriteOptions() { hookDispids({kStateDispid}); }
IUnknown* CZemMsgWriteOptions::findInterface(REFIID iid) {
  if (iid == IID_IZemMsgWriteOptions || iid == IID_IDispatch)
    return static_cast<IZemMsgWriteOptions*>(this);
  return nullptr;
}
HRESULT CZemMsgWriteOptions::put_Options(int32_t bits) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(setBits(options_, bits));
}
HRESULT CZemMsgWriteOptions::get_Options(int32_t* bits) {
  ZEMXHF_TRACED_GIVE(bits, options_.getOptions());
}
HRESULT CZemMsgWriteOptions::put_Encoding(IDispatch* encoding) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(loadEncoding(encoding, options_.getEncoding()));
}
HRESULT CZemMsgWriteOptions::get_Encoding(IZemEncoding** encoding) {
  ZEMXHF_TRACE_MEMBER();
  if (!encoding) return trc.nullPointer();
  return trc.result(encodingView(options_.getEncoding(), identity(), encoding));
}
bool CZemMsgWriteOptions::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result,
                                     HRESULT* hr) {
  return answerState<WriteOptState>(id, flags, options_, result, hr);
}

CZemMsgConvertOptions::CZemMsgConvertOptions() { hookDispids({kStateDispid}); }
IUnknown* CZemMsgConvertOptions::findInterface(REFIID iid) {
  if (iid == IID_IZemMsgConvertOptions || iid == IID_IDispatch)
    return static_cast<IZemMsgConvertOptions*>(this);
  return nullptr;
}
HRESULT CZemMsgConvertOptions::put_Options(int32_t bits) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(setBits(options_, bits));
}
HRESULT CZemMsgConvertOptions::get_Options(int32_t* bits) {
  ZEMXHF_TRACED_GIVE(bits, options_.getOptions());
}
HRESULT CZemMsgConvertOptions::put_NsUri(BSTR uri) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(setUri(options_, uri));
}
HRESULT CZemMsgConvertOptions::get_NsUri(BSTR* uri) {
  ZEMXHF_TRACE_MEMBER();
  if (!uri) return trc.nullPointer();
  return trc.result(giveUri(options_, uri));
}
bool CZemMsgConvertOptions::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result,
                                       HRESULT* hr) {
  return answerState<ConvertOptState>(id, flags, options_, result, hr);
}

}  // namespace zemxhf
