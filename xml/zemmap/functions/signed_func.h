// Functions that carry a signature: argument checks and conversions at
// compile and run time, and the callables that convert before they invoke.
#pragma once
#include "functions/function.h"

class ZemMpSignedFunc : public ZemMpFunction {
 public:
  ZemMpSignedFunc(const char* name, const ZemMpFuncSignature& signature)
      : name_(name), signature_(signature) {}
  const char* getName() const override { return name_; }
  bool isMethod() const override { return (signature_.flags & ZEMMP_FUNC_METHOD) != 0; }
  const ZemMpFuncSignature& getSignature() const { return signature_; }
  ZemMpCallableRef bind(VobRc& rc, ZemMpCallInfo& info) override;
  // The callable of a bound call.
  virtual ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) = 0;

  // Converts the arguments in place to the signature's parameter types.
  // False, with rc clear, when an argument without a value meets a
  // parameter that does not take NOTHING (the call gives NOTHING); false
  // with rc set when a conversion fails.
  static bool convertArgs(VobRc& rc, const ZemMpSignedFunc& function, ZemMpVm* vm, int32_t count,
                          ZemDcObjectRef* args);

 private:
  bool checkCount(VobRc& rc, int32_t count) const;
  ZemMpCallableRef bindAtCompileTime(VobRc& rc, ZemMpCallInfo& info);

  const char* name_;
  ZemMpFuncSignature signature_;
};

// The callable of every signed function: converts by the signature of the
// function it is called for, then invokes.
class ZemMpSignedCallable : public ZemMpCallable {
 public:
  ZemDcObjectRef call(VobRc& rc, ZemMpFunction& function, ZemMpVm& vm, int32_t count,
                      ZemDcObjectRef* args, bool boundNow) override;
  // The function's work on converted arguments.
  virtual ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) = 0;
};
