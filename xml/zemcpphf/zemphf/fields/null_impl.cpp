/*
 * Hands out one shared object, built on the first call, and turns refused operations into errors:
 * 20300 for field calls, 20301 for message calls.
 */
#include "fields/null_impl.h"

#include "core/raise.h"

ZemMhNullImpl& ZemMhNullImpl::get() {
  static ZemMhNullImpl* instance = new ZemMhNullImpl;  // lives until the process ends
  return *instance;
}

void ZemMhNullImpl::badField() {
  zemphf::raise(20300, "Field is invalid.", "ZemMhNullImpl::badField", zemphf::UNIT_NULL_IMPL,
                VobError::API, __LINE__);
}

void ZemMhNullImpl::badMsg() {
  zemphf::raise(20301, "Message is invalid.", "ZemMhNullImpl::badMsg", zemphf::UNIT_NULL_IMPL,
                VobError::API, __LINE__);
}
