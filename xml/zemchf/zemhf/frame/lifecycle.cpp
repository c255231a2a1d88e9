/*
 * Keeps one state object per thread and uses its presence as the mark of an initialised thread.
 * zemInitialize puts it into the slot, zemTerminate replaces it with null, and both refuse a call
 * that does not fit the current state.
 */
#include "frame/lifecycle.h"

#include "core/raise.h"
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "records/opt_checks.h"
#include "zemhf/zemhf.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace zemhf {
namespace {

constexpr int kResourcesSlot = 2;

}  // namespace

ZemCResources* getResources() {
  ZemThreadMemError failure;
  // An empty slot gives null, and so would an object of another type.
  return dynamic_cast<ZemCResources*>(ZemThreadMem::get(failure, kResourcesSlot));
}

bool doAutoInitializing(const ZEMMSGOPT* opt) {
  // The record is checked only after the initialisation, so a bad one raises with the thread
  // already initialised.
  if (!getResources() && zemInitialize(nullptr, nullptr) == 0) return false;
  zemMhCheckOpt(opt);
  return true;
}

}  // namespace zemhf

using zemhf::getResources;

int zemInitialize(const ZEMINITOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().bytes("opt", opt, opt ? ZEMINITOPT_SIZE_V1 : 0).value("reserved", reserved);
    zemhf::checkReserved(reserved, "zemInitialize");
    zemhf::zemMhCheckOpt(opt);
    if (getResources()) ZEMHF_RAISE(ZEMRC_LIB_ALREADY_INITIALIZED, "", "zemInitialize");
    // Without an option record the thread is not standalone.
    auto* resources = new zemhf::ZemCResources(opt && opt->Options != 0);
    ZemThreadMemError failure;
    // Whatever set() hands back is released here.
    ZemThreadObject::releasePtr(ZemThreadMem::set(failure, zemhf::kResourcesSlot, resources));
    // A store that failed holds no last error either: 0 without one.
    return failure.getRc() == ZemThreadMemError::RC_NONE;
  });
}

int zemTerminate(void* reserved1, void* reserved2) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().value("reserved1", reserved1).value("reserved2", reserved2);
    zemhf::checkReserved(reserved1, "zemTerminate");
    zemhf::checkReserved(reserved2, "zemTerminate");
    if (!getResources()) ZEMHF_RAISE(ZEMRC_LIB_NOT_INITIALIZED, "", "zemTerminate");
    ZemThreadMemError failure;
    ZemThreadObject::releasePtr(ZemThreadMem::set(failure, zemhf::kResourcesSlot, nullptr));
    return failure.getRc() == ZemThreadMemError::RC_NONE;
  });
}
