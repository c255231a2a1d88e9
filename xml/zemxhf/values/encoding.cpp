/*
 * Exposes an encoding's code page name and byte order to scripts, and turns a call's encoding
 * argument into a ZemEncoding. The object reaches its value through encoding_.get(), since that
 * value may belong to another object. Names from both paths go through setCodePageName, so a
 * property put and a call argument obey the same rule.
 */
#include "values/encoding.h"

#include "frame/member_trace.h"
#include "frame/results.h"
#include "frame/text.h"
#include "values/code_page_name.h"
#include "values/state_codecs.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

CZemEncoding::CZemEncoding() { hookDispids({kStateDispid}); }

IUnknown* CZemEncoding::findInterface(REFIID iid) {
  // One pointer serves all three ids, which works because IZemEncoding derives from IZemEncoding1.
  if (iid == IID_IZemEncoding || iid == IID_IZemEncoding1 || iid == IID_IDispatch)
    return static_cast<IZemEncoding*>(this);
  return nullptr;
}

HRESULT CZemEncoding::get_CodePage(BSTR* name) {
  ZEMXHF_TRACE_MEMBER();
  if (!name) return trc.nullPointer();
  const char* codePage = encoding_.get().getCodePage();
  trc.flow("Return value: ", vobTraceStr(codePage));
  return trc.result(giveAnsiText(codePage, name));
}

HRESULT CZemEncoding::put_CodePage(BSTR name) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(com::guardedCall([&] {
    // A refused name leaves the old one in place, and the reason goes to the trace before
    // E_INVALIDARG is returned.
    if (setCodePageName(encoding_.get(), name)) return S_OK;
    trc.refusal(kBadCodePageName);
    return E_INVALIDARG;
  }));
}

HRESULT CZemEncoding::get_IsNativeCodePage(VARIANT_BOOL* flag) {
  ZEMXHF_TRACED_GIVE(flag, vbool(encoding_.get().isNativeCodePage()));
}
HRESULT CZemEncoding::get_IsDefaultCodePage(VARIANT_BOOL* flag) {
  ZEMXHF_TRACED_GIVE(flag, vbool(encoding_.get().isDefaultCodePage()));
}
HRESULT CZemEncoding::get_ByteOrder(int32_t* order) {
  ZEMXHF_TRACED_GIVE(order, encoding_.get().getByteOrder());
}
HRESULT CZemEncoding::put_ByteOrder(int32_t order) {
  // Cast without a check, so a number outside the enum is stored as it is.
  ZEMXHF_TRACED_SET(encoding_.get().setByteOrder(static_cast<ZemEncoding::ByteOrder>(order)));
}

bool CZemEncoding::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerState<EncodingState>(id, flags, encoding_.get(), result, hr);
}

HRESULT extractEncoding(const VARIANT& argument, ZemEncoding& encoding) {
  ZEMXHF_TRACE_OF("extractEncoding", nullptr);
  return trc.result(com::guardedCall([&]() -> HRESULT {
    const VARIANT& value = dereferenced(argument);
    trc.flow("Variant type: ", value.vt);
    switch (value.vt) {
      case VT_EMPTY:
      // Automation passes an omitted optional argument as VT_ERROR, so it means the default
      // encoding, as VT_EMPTY does.
      case VT_ERROR:
        encoding = ZemEncoding();
        return S_OK;
      case VT_BSTR:
      case VT_BYREF | VT_BSTR: {
        // The name is set on a fresh encoding, so a refusal leaves the caller's untouched, and
        // success also resets the byte order to its default.
        ZemEncoding named;
        if (!setCodePageName(named, value.vt == VT_BSTR
                                        ? value.bstrVal
                                        : (value.pbstrVal ? *value.pbstrVal : nullptr))) {
          trc.refusal(kBadCodePageName);
          return E_INVALIDARG;
        }
        encoding = named;
        return S_OK;
      }
      default:
        // What is neither empty nor text must be an object that can supply an encoding's state.
        return loadDataFromVariant<EncodingState>(value, encoding);
    }
  }));
}

}  // namespace zemxhf
