#include "values/qname.h"

#include "frame/member_trace.h"
#include "frame/text.h"
#include "values/state_codecs.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

CZemQName::CZemQName() { hookDispids({kStateDispid}); }

IUnknown* CZemQName::findInterface(REFIID iid) {
  if (iid == IID_IZemQName || iid == IID_IDispatch) return static_cast<IZemQName*>(this);
  return nullptr;
}

#define ZEMXHF_QNAME_PART(Name, Setter, Getter)                                          \
  HRESULT CZemQName::put_##Name(BSTR text) {                                             \
    ZEMXHF_TRACE_MEMBER();                                                               \
    return trc.result(com::guardedCall([&] {                                             \
      name_.Setter(zemStrOf(text));                                                      \
      return S_OK;                                                                       \
    }));                                                                                 \
  }                                                                                      \
  HRESULT CZemQName::get_##Name(BSTR* text) {                                            \
    ZEMXHF_TRACE_MEMBER();                                                               \
    if (!text) return trc.nullPointer();                                                 \
    return trc.result(com::guardedCall([&] { return giveText(name_.Getter(), text); })); \
  }
ZEMXHF_QNAME_PART(Name, setName, getName)
ZEMXHF_QNAME_PART(NsUri, setNsUri, getNsUri)
ZEMXHF_QNAME_PART(NsPrefix, setNsPrefix, getNsPrefix)
ZEMXHF_QNAME_PART(LocalPart, setLocalPart, getLocalPart)
#undef ZEMXHF_QNAME_PART

bool CZemQName::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerState<QNameState>(id, flags, name_, result, hr);
}

}  // namespace zemxhf
