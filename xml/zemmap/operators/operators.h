// The operators of the map language: functions of the registry under
// their operator codes. Registered once, when the registry is built.
#pragma once
#include "functions/builtin_func.h"
#include "tree/syntax_tree.h"

class ZemMpFuncRegistry;

// A function that is its own callable and lives as a static object, for
// the operators that do their own work while binding or evaluating.
class ZemMpStaticOperator : public ZemMpSignedFunc, public ZemMpSignedCallable {
 public:
  using ZemMpSignedFunc::ZemMpSignedFunc;
  void unreferenced() override {}
};

// "<", "<=", ">", ">=", "==" and "!=": refused while binding when the
// operand definitions cannot be compared, then the typed comparison under
// the running machine's time zone.
class ZemMpCmpOp : public ZemMpStaticOperator {
 public:
  ZemMpCmpOp(const char* name, ZemMpStBinaryCode code);
  ZemMpStBinaryCode getCode() const { return code_; }
  bool isEquivalence() const { return code_ == ZEMMP_BOP_EQ || code_ == ZEMMP_BOP_NE; }
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

  // Whether values of the two definitions can be compared by this operator.
  bool areComparable(const ZemDcDefinition& left, const ZemDcDefinition& right) const;

 private:
  ZemMpStBinaryCode code_;
  int32_t mode_;       // the equal result that makes "=="/"!=" true; 2 for orderings
  int32_t accepted1_;  // compare results that make an ordering true
  int32_t accepted2_;
};

// "[i]": the element of an array; its result is the array's element
// definition.
class ZemMpIndexOp : public ZemMpStaticOperator {
 public:
  ZemMpIndexOp();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;
};

// "[*]": the whole repeating element as an array.
class ZemMpAllOp : public ZemMpStaticOperator {
 public:
  ZemMpAllOp();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;
};

// The families, each beside its functions; zemMpRegisterOperators runs
// them in the order the members of "+" and the comparisons need.
void zemMpRegisterArithmeticOperators(ZemMpFuncRegistry& registry);
void zemMpRegisterComparisons(ZemMpFuncRegistry& registry);
void zemMpRegisterBitOperators(ZemMpFuncRegistry& registry);
void zemMpRegisterIndexOperators(ZemMpFuncRegistry& registry);
void zemMpRegisterValueUnaryOperators(ZemMpFuncRegistry& registry);
