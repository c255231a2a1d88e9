#include "values/range.h"

#include "frame/helper.h"
#include "frame/member_trace.h"
#include "frame/results.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

IUnknown* CZemRange::findInterface(REFIID iid) {
  if (iid == IID_IZemRange || iid == IID_IDispatch) return static_cast<IZemRange*>(this);
  return nullptr;
}

HRESULT CZemRange::create(uint32_t min, uint32_t max, IZemRange** out) {
  return ZemAxHelper::create<CZemRange>(IID_IZemRange, out,
                                        [&](CZemRange& made) { made.setRange(min, max); });
}

HRESULT CZemRange::get_Min(int32_t* min) { ZEMXHF_TRACED_GIVE(min, min_); }
HRESULT CZemRange::get_Max(int32_t* max) { ZEMXHF_TRACED_GIVE(max, max_); }

}  // namespace zemxhf
