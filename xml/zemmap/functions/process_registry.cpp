#include "functions/registration.h"
#include "functions/registry.h"
#include "vobutil/pool_ctrl.h"

namespace {
VobMutex g_registryLock;
VobPoolCtrl g_registryCtrl;
VobPoolCtrlList g_registryList;
}  // namespace

ZemMpFuncRegistry& zemMpGetFuncRegistry() {
  return vobPoolGet<ZemMpFuncRegistry>(g_registryCtrl, g_registryLock, g_registryList, [] {
    auto registry = std::make_unique<ZemMpFuncRegistry>();
    const ZemMpRegistrationSteps order = zemMpRegistrationSteps();
    for (size_t i = 0; i < order.count; ++i) order.steps[i](*registry);
    return registry.release();
  });
}
