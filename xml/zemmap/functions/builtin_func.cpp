#include "functions/builtin_func.h"

ZemMpBuiltinFunc::ZemMpBuiltinFunc(const char* name, const ZemMpFuncSignature& signature,
                                   VmRoutine routine)
    : ZemMpSignedFunc(name, signature), vmRoutine_(routine) {}

ZemMpBuiltinFunc::ZemMpBuiltinFunc(const char* name, const ZemMpFuncSignature& signature,
                                   Routine routine)
    : ZemMpSignedFunc(name, signature), routine_(routine) {}

ZemMpCallableRef ZemMpBuiltinFunc::getCallable(VobRc&, ZemMpCallInfo&) {
  return ZemMpCallableRef(this);
}

ZemDcObjectRef ZemMpBuiltinFunc::invoke(VobRc& rc, ZemMpVm& vm, int32_t count,
                                        ZemDcObjectRef* args) {
  ZemDcObjectRef result;
  if (vmRoutine_ != nullptr) {
    vmRoutine_(result, rc, vm, count, args);
  } else {
    routine_(result, rc, count, args);
  }
  return result;
}

void ZemMpBuiltinFunc::returnFirstArgument(ZemDcObjectRef& result, VobRc&, int32_t count,
                                           ZemDcObjectRef* args) {
  if (count > 0) result = args[0];
}
