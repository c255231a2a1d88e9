#include "frame/helper.h"

#include "frame/member_trace.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

void traceOwner(const char* what, const void* owner) {
  ZEMXHF_TRACE_OF("ZemAxHelper::owner", nullptr);
  trc.detail(what, "(", owner, ")");
}

HRESULT traceCreation(HRESULT (*make)(void*), void* context) {
  ZEMXHF_TRACE_OF("ZemAxHelper::create", nullptr);
  return trc.result(make(context));
}

void traceCreateFailure(const char* step, HRESULT hr) {
  ZEMXHF_TRACE_OF("ZemAxHelper::create", nullptr);
  trc.error(step, "() failed: ", hr);
}

}  // namespace zemxhf
