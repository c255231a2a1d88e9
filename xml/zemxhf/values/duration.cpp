/*
 * Exposes a duration's sign and counts as Automation properties over one stored ZemDuration. Apart
 * from the sign, each property is a cast between the interface's signed long and the unsigned
 * count, generated by one macro. The saved state is served through the hook for the state dispid.
 */
#include "values/duration.h"

#include "frame/member_trace.h"
#include "frame/results.h"
#include "values/state_codecs.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

CZemDuration::CZemDuration() { hookDispids({kStateDispid}); }

IUnknown* CZemDuration::findInterface(REFIID iid) {
  if (iid == IID_IZemDuration || iid == IID_IDispatch) return static_cast<IZemDuration*>(this);
  return nullptr;
}

HRESULT CZemDuration::put_IsNegative(VARIANT_BOOL flag) {
  // Compares with zero so that 1 counts as true just like VARIANT_TRUE, which is -1.
  ZEMXHF_TRACED_SET(duration_.setNegative(flag != 0));
}
HRESULT CZemDuration::get_IsNegative(VARIANT_BOOL* flag) {
  ZEMXHF_TRACED_GIVE(flag, vbool(duration_.isNegative()));
}

// The counts are unsigned; a long passes as the same 32 bits, unchecked.
#define ZEMXHF_DURATION_PART(Name)                                          \
  HRESULT CZemDuration::put_##Name(int32_t count) {                         \
    ZEMXHF_TRACED_SET(duration_.set##Name(static_cast<uint32_t>(count)));   \
  }                                                                         \
  HRESULT CZemDuration::get_##Name(int32_t* count) {                        \
    ZEMXHF_TRACED_GIVE(count, static_cast<int32_t>(duration_.get##Name())); \
  }
// Putting -1 in Years stores 4294967295, and the getter's cast turns it back into -1.
ZEMXHF_DURATION_PART(Years)
ZEMXHF_DURATION_PART(Months)
ZEMXHF_DURATION_PART(Days)
ZEMXHF_DURATION_PART(Hours)
ZEMXHF_DURATION_PART(Minutes)
ZEMXHF_DURATION_PART(Seconds)
ZEMXHF_DURATION_PART(Milliseconds)
ZEMXHF_DURATION_PART(Microseconds)
#undef ZEMXHF_DURATION_PART

bool CZemDuration::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  // Answers the state dispid that the constructor registered, from the current duration.
  return answerState<DurationState>(id, flags, duration_, result, hr);
}

}  // namespace zemxhf
