// The operators whose whole work is one operation of the typed values:
// arithmetic, concatenation, bit operations, negation, "!" and unary "+".
// The binder has converted the operands to the parameter types already.
#include "operators/operators.h"

#include "functions/builtin_func.h"
#include "functions/registry.h"
#include "vobutil/rc.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/number.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"

namespace {

template <typename T>
ZemDcRef<T> operand(const ZemDcObjectRef& value) {
  return ZemDcRef<T>(value);
}

template <ZemDcRef<ZemDcNumber> (ZemDcNumber::*Op)(VobRc&, const ZemDcRef<ZemDcNumber>&) const>
void numeric(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  result = (operand<ZemDcNumber>(args[0]).get()->*Op)(rc, operand<ZemDcNumber>(args[1]));
}

template <ZemDcRef<ZemDcInteger> (ZemDcInteger::*Op)(VobRc&, const ZemDcRef<ZemDcInteger>&) const>
void bitwise(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  result = (operand<ZemDcInteger>(args[0]).get()->*Op)(rc, operand<ZemDcInteger>(args[1]));
}

void concatStrings(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = operand<ZemDcString>(args[0])->cat(operand<ZemDcString>(args[1]));
}

void concatBinaries(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = operand<ZemDcBinary>(args[0])->cat(operand<ZemDcBinary>(args[1]));
}

void logicalNot(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = operand<ZemDcBool>(args[0])->unaryNot();
}

void complement(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  result = operand<ZemDcInteger>(args[0])->bneg(rc);
}

void negate(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  const ZemDcRef<ZemDcNumber> number = operand<ZemDcNumber>(args[0]);
  ZemDcRef<ZemDcNumber> negated = number->minus();
  if (!negated) {
    // An unsigned value or the smallest Int64 has no negation of its own
    // type; the difference from zero is computed in double instead.
    const ZemDcRef<ZemDcNumber> zero = zemDcCreate<ZemDcInt32>(number->getFastHeap(), 0);
    negated = zero->sub(rc, number);
  }
  result = negated;
}

constexpr ZemMpFuncSignature binarySignature(ZemDcTypeId type) {
  return {2, 2, type, {{type, 0}, {type, 0}}, 0};
}
constexpr ZemMpFuncSignature unarySignature(ZemDcTypeId type) {
  return {1, 1, type, {{type, 0}}, 0};
}

ZemMpBuiltinFunc g_mul("*", binarySignature(ZEMDC_NUMBER), &numeric<&ZemDcNumber::mul>);
ZemMpBuiltinFunc g_div("/", binarySignature(ZEMDC_NUMBER), &numeric<&ZemDcNumber::div>);
ZemMpBuiltinFunc g_rem("%", binarySignature(ZEMDC_NUMBER), &numeric<&ZemDcNumber::rem>);
ZemMpBuiltinFunc g_addStrings("string +", binarySignature(ZEMDC_STRING), &concatStrings);
ZemMpBuiltinFunc g_addNumbers("numeric +", binarySignature(ZEMDC_NUMBER),
                              &numeric<&ZemDcNumber::add>);
ZemMpBuiltinFunc g_addBinaries("binary +", binarySignature(ZEMDC_BINARY), &concatBinaries);
ZemMpBuiltinFunc g_sub("-", binarySignature(ZEMDC_NUMBER), &numeric<&ZemDcNumber::sub>);
ZemMpBuiltinFunc g_and("&", binarySignature(ZEMDC_INTEGER), &bitwise<&ZemDcInteger::band>);
ZemMpBuiltinFunc g_xor("^", binarySignature(ZEMDC_INTEGER), &bitwise<&ZemDcInteger::bxor>);
ZemMpBuiltinFunc g_or("|", binarySignature(ZEMDC_INTEGER), &bitwise<&ZemDcInteger::bor>);

ZemMpBuiltinFunc g_not("!", unarySignature(ZEMDC_BOOLEAN), &logicalNot);
ZemMpBuiltinFunc g_complement("~", unarySignature(ZEMDC_INTEGER), &complement);
ZemMpBuiltinFunc g_minus("-", unarySignature(ZEMDC_NUMBER), &negate);
ZemMpBuiltinFunc g_plus("+", unarySignature(ZEMDC_NUMBER), &ZemMpBuiltinFunc::returnFirstArgument);

}  // namespace

void zemMpRegisterArithmeticOperators(ZemMpFuncRegistry& registry) {
  registry.registerBinaryOperator(ZEMMP_BOP_MUL, g_mul);
  registry.registerBinaryOperator(ZEMMP_BOP_DIV, g_div);
  registry.registerBinaryOperator(ZEMMP_BOP_MOD, g_rem);
  registry.registerBinaryOperator(ZEMMP_BOP_ADD, g_addStrings);
  registry.registerBinaryOperator(ZEMMP_BOP_ADD, g_addNumbers);
  registry.registerBinaryOperator(ZEMMP_BOP_ADD, g_addBinaries);
  registry.registerBinaryOperator(ZEMMP_BOP_SUB, g_sub);
}

void zemMpRegisterBitOperators(ZemMpFuncRegistry& registry) {
  registry.registerBinaryOperator(ZEMMP_BOP_BITAND, g_and);
  registry.registerBinaryOperator(ZEMMP_BOP_BITXOR, g_xor);
  registry.registerBinaryOperator(ZEMMP_BOP_BITOR, g_or);
}

void zemMpRegisterValueUnaryOperators(ZemMpFuncRegistry& registry) {
  registry.registerUnaryOperator(ZEMMP_UOP_NOT, g_not);
  registry.registerUnaryOperator(ZEMMP_UOP_COMPLEMENT, g_complement);
  registry.registerUnaryOperator(ZEMMP_UOP_MINUS, g_minus);
  registry.registerUnaryOperator(ZEMMP_UOP_PLUS, g_plus);
}
