#include "functions/registration.h"

#include <iterator>

namespace {
// One line per family, in the order their members are tried.
constexpr ZemMpRegistrationStep kZemMpRegistrationSteps[] = {
    zemMpRegisterOperators,
    // The built-in library, the map call first.
    zemMpRegisterMapFunc,
    zemMpRegisterBuiltins,
    zemMpRegisterValueTypes,
};
}  // namespace

ZemMpRegistrationSteps zemMpRegistrationSteps() {
  return {kZemMpRegistrationSteps, std::size(kZemMpRegistrationSteps)};
}
