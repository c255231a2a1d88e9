/*
 * Presents a VobError to scripts as a read-only object. Numbers are read straight from the stored
 * error, while texts go through a shared helper because building them can throw. A nested cause is
 * wrapped in a new object of the same class, so a client can walk the chain one step at a time.
 */
#include "values/error.h"

#include "frame/error_codes.h"
#include "frame/helper.h"
#include "frame/member_trace.h"
#include "frame/results.h"
#include "frame/text.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

namespace {

// A text the full error builds on demand, which may raise.
template <class Fetch>
HRESULT giveErrorText(MemberTrace& trc, BSTR* out, Fetch&& fetch) {
  // The pointer is checked and cleared before the text is fetched, so a failure leaves a null BSTR
  // for the caller.
  if (!out) return trc.nullPointer();
  *out = nullptr;
  return trc.result(com::guardedCall([&]() -> HRESULT {
    // A VobError thrown while building the text becomes E_FAIL here; guardedCall is there for
    // other exceptions.
    try {
      const auto text = fetch();
      trc.detail("Return value: ", vobTraceStr(text));
      return giveAnsiText(text, out);
    } catch (const VobError&) {
      return E_FAIL;
    }
  }));
}

}  // namespace

// Starts with an empty error so that the getters can use error_ without a null check.
CZemError::CZemError() : error_(std::make_unique<VobError>()) {}

IUnknown* CZemError::findInterface(REFIID iid) {
  if (iid == IID_IZemError || iid == IID_IDispatch) return static_cast<IZemError*>(this);
  return nullptr;
}

HRESULT CZemError::create(const VobError& error, IZemError** out) {
  // The error is set on the new object by the callback, before the client uses it.
  return ZemAxHelper::create<CZemError>(IID_IZemError, out,
                                        [&](CZemError& made) { made.setError(error); });
}

HRESULT CZemError::get_ErrorMessage(BSTR* text) {
  ZEMXHF_TRACE_MEMBER();
  return giveErrorText(trc, text, [&] { return error_->getErrorMessage(); });
}
HRESULT CZemError::get_Location(BSTR* text) {
  ZEMXHF_TRACE_MEMBER();
  return giveErrorText(trc, text, [&] { return error_->getLocation(); });
}
HRESULT CZemError::get_ErrorType(int32_t* type) {
  ZEMXHF_TRACED_GIVE(type, error_->getErrorType());
}
HRESULT CZemError::get_FailedLayer(int32_t* layer) {
  ZEMXHF_TRACED_GIVE(layer, error_->getFailedLayer());
}
HRESULT CZemError::get_Position(int32_t* position) {
  ZEMXHF_TRACED_GIVE(position, error_->getPosition());
}
HRESULT CZemError::get_Reason(int32_t* reason) { ZEMXHF_TRACED_GIVE(reason, error_->getReason()); }

HRESULT CZemError::get_ReturnCode(int32_t* code) {
  const uint32_t rc = error_->getReturnCode();
  // Zero means success and must become S_OK, so only nonzero codes go through hresultOfCode.
  ZEMXHF_TRACED_GIVE(code, rc == 0 ? S_OK : hresultOfCode(rc));
}

HRESULT CZemError::get_Secondary(IZemError** secondary) {
  ZEMXHF_TRACE_MEMBER();
  if (!secondary) return trc.nullPointer();
  *secondary = nullptr;
  const VobError* cause = error_->getSecondary();
  // No cause is not a failure: the answer is S_OK with a null pointer, so a client walking the
  // chain must test the pointer, not the result.
  if (!cause) return trc.result(S_OK);
  return trc.result(create(*cause, secondary));
}

}  // namespace zemxhf
