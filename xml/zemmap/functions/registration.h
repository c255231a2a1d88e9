// How operators, built-in functions and the members of the value types get
// into the process-wide registry: each family has one registration routine,
// and the registry runs them once, in the order of kZemMpRegistrationSteps
// (registration_order.cpp). That order is the order overload resolution
// tries the members of a name, so a family adds its routine there, at its
// place, and nowhere else.
#pragma once
#include <cstddef>

class ZemMpFuncRegistry;

using ZemMpRegistrationStep = void (*)(ZemMpFuncRegistry& registry);

struct ZemMpRegistrationSteps {
  const ZemMpRegistrationStep* steps;
  size_t count;
};

// The families in registration order: the operators, then the built-in
// library (the map call first), then the members of the value types.
ZemMpRegistrationSteps zemMpRegistrationSteps();

// The one registry of the process, built on first use by running every
// registration step; a build that fails is raised again on each access.
// Read-only afterwards, so any thread may use it without a lock.
ZemMpFuncRegistry& zemMpGetFuncRegistry();

// The families' routines (each defined beside its functions).
void zemMpRegisterOperators(ZemMpFuncRegistry& registry);
void zemMpRegisterMapFunc(ZemMpFuncRegistry& registry);
// The built-in library after the map call (builtins/builtin_library.cpp).
void zemMpRegisterBuiltins(ZemMpFuncRegistry& registry);
// The value types and their members (values/value_type_registration.cpp).
void zemMpRegisterValueTypes(ZemMpFuncRegistry& registry);
