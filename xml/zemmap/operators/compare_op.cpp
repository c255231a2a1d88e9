/*
 * Implements the six comparison operators as static objects of one class, told apart by the mode
 * and accepted results chosen in the constructor. Binding calls getCallable, which rejects operand
 * types that cannot match and otherwise returns the operator itself; a call then reaches invoke,
 * which compares the actual values. Types still unknown at binding pass the first check, so invoke
 * has to report incomparable values as well.
 */
#include "functions/registry.h"
#include "machine/vm.h"
#include "operators/operators.h"
#include "vobutil/insert.h"
#include "zemdata/bool_value.h"
#include "zemdata/compare_params.h"
#include "zemdata/definition.h"
#include "zemdata/type_table.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr ZemMpFuncSignature kCompareSignature{
    2,
    2,
    ZEMDC_BOOLEAN,
    {{ZEMDC_ANY, ZEMMP_PARAM_ACCEPTS_NOTHING}, {ZEMDC_ANY, ZEMMP_PARAM_ACCEPTS_NOTHING}},
    0};

// NOTHING and Any count as capable here, which leaves the decision to the later checks.
bool capable(const ZemDcDefinition& def) {
  return def.getType() == ZEMDC_NOTHING || def.isSupportedType(ZEMDC_COMPARABLE) || def.isAny();
}

// Numbers of every class compare with each other, so a number side asks
// the other for Number.
ZemDcTypeId comparedAs(ZemDcTypeId type) {
  return ZemDcType::canCast(type, ZEMDC_NUMBER) ? ZEMDC_NUMBER : type;
}

void notComparable(VobRc& rc, const std::string& left, const std::string& right) {
  rc.setRc(ZEMRC_INVALID_MAP, VobInsert::subst("Objects %s and %s are not comparable.",
                                               VobTextInsert(left), VobTextInsert(right)));
}

// Prefers the definition known for the argument, then that of the actual value. Any is the
// fallback and lets areComparable accept the pair when the other side is capable.
ZemRef<ZemDcDefinition> argumentDef(const ZemMpCallInfo& info, size_t index) {
  if (index < info.defs.size() && info.defs[index]) return info.defs[index];
  if (info.values != nullptr) return info.values[index].getDef();
  return ZemDcDefinition::getAny();
}

}  // namespace

// For == and != the mode is the one result that makes the operator true. For the ordering
// operators it is the accepted pair: <= takes CMP_LESS or CMP_EQUAL, while < names CMP_LESS twice
// so that invoke can use the same test for both.
ZemMpCmpOp::ZemMpCmpOp(const char* name, ZemMpStBinaryCode code)
    : ZemMpStaticOperator(name, kCompareSignature), code_(code) {
  switch (code) {
    case ZEMMP_BOP_EQ:
      mode_ = ZemDcComparable::EQ_EQUAL, accepted1_ = accepted2_ = 3;
      break;
    case ZEMMP_BOP_NE:
      mode_ = ZemDcComparable::EQ_NOT_EQUAL, accepted1_ = accepted2_ = 3;
      break;
    case ZEMMP_BOP_LT:
      mode_ = 2, accepted1_ = accepted2_ = ZemDcComparable::CMP_LESS;
      break;
    case ZEMMP_BOP_LE:
      mode_ = 2, accepted1_ = ZemDcComparable::CMP_LESS, accepted2_ = ZemDcComparable::CMP_EQUAL;
      break;
    case ZEMMP_BOP_GT:
      mode_ = 2, accepted1_ = accepted2_ = ZemDcComparable::CMP_GREATER;
      break;
    // Serves >=, but a code without a case of its own would land here too.
    default:
      mode_ = 2, accepted1_ = ZemDcComparable::CMP_GREATER, accepted2_ = ZemDcComparable::CMP_EQUAL;
      break;
  }
}

bool ZemMpCmpOp::areComparable(const ZemDcDefinition& left, const ZemDcDefinition& right) const {
  const ZemDcTypeId lt = left.getType();
  const ZemDcTypeId rt = right.getType();
  const bool bothCapable = capable(left) && capable(right);
  // Equality lets NOTHING meet a type that is not comparable; ordering refuses that pair, since
  // both sides must be capable.
  if (isEquivalence() ? !(bothCapable || lt == ZEMDC_NOTHING || rt == ZEMDC_NOTHING)
                      : !bothCapable) {
    return false;
  }
  if (rt == ZEMDC_NOTHING || lt == ZEMDC_NOTHING || right.isAny() || left.isAny()) return true;
  // A left type that is itself comparable is decisive. Otherwise one comparable type from its
  // supported list that the right side also supports is enough.
  if (ZemDcType::canCast(lt, ZEMDC_COMPARABLE)) return right.isSupportedType(comparedAs(lt));
  const ZemDcTypeIdList& supported = left.getSupportedTypes();
  for (uint32_t i = 0; i < supported.size(); ++i) {
    const ZemDcTypeId type = supported.at(i);
    if (ZemDcType::canCast(type, ZEMDC_COMPARABLE) && right.isSupportedType(comparedAs(type)))
      return true;
  }
  return false;
}

ZemMpCallableRef ZemMpCmpOp::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  ZEM_CHECK(!isEquivalence() || mode_ != ZemDcComparable::EQ_NOT_COMPARABLE, __FILE__);
  const ZemRef<ZemDcDefinition> left = argumentDef(info, 0);
  const ZemRef<ZemDcDefinition> right = argumentDef(info, 1);
  if (!areComparable(*left, *right)) {
    notComparable(rc, left->getDiagnosticName(), right->getDiagnosticName());
    return ZemMpCallableRef();
  }
  // The operator keeps no state per call, so it can serve as its own callable.
  return ZemMpCallableRef(static_cast<ZemMpCallable*>(this));
}

ZemDcObjectRef ZemMpCmpOp::invoke(VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  // The comparison gets the machine's current time zone, so a setTimeZone call affects later
  // comparisons.
  const ZemDcCompareParams params(vm.getTimeZone());
  bool holds;
  if (isEquivalence()) {
    const auto result = ZemDcComparable::equal(args[0], args[1], &params);
    // Has to come before the mode test: an incomparable pair would otherwise give false for both
    // == and !=.
    if (result == ZemDcComparable::EQ_NOT_COMPARABLE) {
      notComparable(rc, args[0].getDef()->getDiagnosticName(),
                    args[1].getDef()->getDiagnosticName());
      return ZemDcObjectRef();
    }
    holds = result == mode_;
  } else {
    const auto result = ZemDcComparable::compare(args[0], args[1], &params);
    if (result == ZemDcComparable::CMP_NOT_COMPARABLE) {
      notComparable(rc, args[0].getDef()->getDiagnosticName(),
                    args[1].getDef()->getDiagnosticName());
      return ZemDcObjectRef();
    }
    // For >= with equal operands the result is CMP_EQUAL, which matches accepted2_, so the answer
    // is true.
    holds = result == accepted1_ || result == accepted2_;
  }
  return ZemDcBool::get(holds);
}

namespace {
ZemMpCmpOp g_eq("==", ZEMMP_BOP_EQ);
ZemMpCmpOp g_ne("!=", ZEMMP_BOP_NE);
ZemMpCmpOp g_gt(">", ZEMMP_BOP_GT);
ZemMpCmpOp g_ge(">=", ZEMMP_BOP_GE);
ZemMpCmpOp g_lt("<", ZEMMP_BOP_LT);
ZemMpCmpOp g_le("<=", ZEMMP_BOP_LE);
}  // namespace

void zemMpRegisterComparisons(ZemMpFuncRegistry& registry) {
  // The registry is given references to the static operators above, each under its own binary
  // code.
  for (ZemMpCmpOp* op : {&g_eq, &g_ne, &g_gt, &g_ge, &g_lt, &g_le})
    registry.registerBinaryOperator(op->getCode(), *op);
}
