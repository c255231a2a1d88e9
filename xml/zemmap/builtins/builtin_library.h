// The built-in function library of the map language, registered in its
// fixed order after the operators.
#pragma once

class ZemMpFuncRegistry;
void zemMpRegisterBuiltins(ZemMpFuncRegistry& registry);
