#include "values/time_zone.h"

#include "frame/member_trace.h"
#include "frame/results.h"
#include "values/state_codecs.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

CZemTimeZone::CZemTimeZone() { hookDispids({kStateDispid}); }

IUnknown* CZemTimeZone::findInterface(REFIID iid) {
  if (iid == IID_IZemTimeZone || iid == IID_IDispatch) return static_cast<IZemTimeZone*>(this);
  return nullptr;
}

HRESULT CZemTimeZone::createOwned(ZemTimeZone& zone, IUnknown* owner, IZemTimeZone** out) {
  return ZemAxHelper::createOwned<CZemTimeZone>(zone, owner, IID_IZemTimeZone, out);
}

HRESULT CZemTimeZone::put_Type(ZEMTIMEZONETYPE type) {
  ZEMXHF_TRACED_SET(zone_.get().setType(static_cast<ZemTimeZone::Type>(type)));
}
HRESULT CZemTimeZone::get_Type(ZEMTIMEZONETYPE* type) {
  ZEMXHF_TRACED_GIVE(type, zone_.get().getType());
}
HRESULT CZemTimeZone::put_Hours(int32_t hours) {
  ZEMXHF_TRACED_SET(zone_.get().setHours(static_cast<uint32_t>(hours)));
}
HRESULT CZemTimeZone::get_Hours(int32_t* hours) {
  ZEMXHF_TRACED_GIVE(hours, zone_.get().getHours());
}
HRESULT CZemTimeZone::put_Minutes(int32_t minutes) {
  ZEMXHF_TRACED_SET(zone_.get().setMinutes(static_cast<uint32_t>(minutes)));
}
HRESULT CZemTimeZone::get_Minutes(int32_t* minutes) {
  ZEMXHF_TRACED_GIVE(minutes, zone_.get().getMinutes());
}

bool CZemTimeZone::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerState<TimeZoneState>(id, flags, zone_.get(), result, hr);
}

}  // namespace zemxhf
