// The built-in function library of the map language, registered in its
// fixed order after the operators and the map call: zemMpRegisterBuiltins,
// declared with the other registration steps.
#pragma once
#include "functions/registration.h"
