#include "frame/helper.h"

#include "frame/member_trace.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

void traceCreateFailure(const char* step, HRESULT hr) {
  ZEMXHF_TRACE_OF("ZemAxHelper::create", nullptr);
  trc.error(step, "() failed: ", hr);
}

}  // namespace zemxhf
