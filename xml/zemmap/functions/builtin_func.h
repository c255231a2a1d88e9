// Built-in functions: a signed function and its own callable in one
// static object, running one routine with or without the machine.
#pragma once
#include "functions/signed_func.h"

class ZemMpBuiltinFunc : public ZemMpSignedFunc, public ZemMpSignedCallable {
 public:
  using VmRoutine = void (*)(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                             ZemDcObjectRef* args);
  using Routine = void (*)(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args);

  ZemMpBuiltinFunc(const char* name, const ZemMpFuncSignature& signature, VmRoutine routine);
  ZemMpBuiltinFunc(const char* name, const ZemMpFuncSignature& signature, Routine routine);

  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;
  // Static objects: references never free them.
  void unreferenced() override {}

  // The routine that hands back its first argument: for operators and
  // members whose whole work is the binder's conversion.
  static void returnFirstArgument(ZemDcObjectRef& result, VobRc& rc, int32_t count,
                                  ZemDcObjectRef* args);

 private:
  VmRoutine vmRoutine_ = nullptr;
  Routine routine_ = nullptr;
};
