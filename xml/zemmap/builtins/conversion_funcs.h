// The conversion of a value, or of every element of an array, to one type:
// "string", "number", "binary", "datetime", "date" and "time" with one
// argument.
#pragma once
#include "functions/builtin_func.h"

class ZemMpConvertFunc : public ZemMpBuiltinFunc {
 public:
  ZemMpConvertFunc(const char* name, ZemDcTypeId target);
  ZemDcTypeId getTarget() const { return target_; }
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  ZemDcTypeId target_;
};

class ZemMpFuncRegistry;
// Registers the six conversion functions in their order.
void zemMpRegisterConversions(ZemMpFuncRegistry& registry);
