#include "functions/registration.h"
#include "operators/operators.h"

void zemMpRegisterOperators(ZemMpFuncRegistry& registry) {
  zemMpRegisterArithmeticOperators(registry);  // 0 to 4, "+" as three members
  zemMpRegisterComparisons(registry);          // 9, 10, 7, 8, 5, 6
  zemMpRegisterBitOperators(registry);         // 11 to 13
  zemMpRegisterValueUnaryOperators(registry);  // unary 0 to 3
  zemMpRegisterIndexOperators(registry);       // 17, and unary 4 ("[*]")
}
