// Several functions under one name: the first member, in registration
// order, that accepts the call is chosen.
#pragma once
#include <vector>

#include "functions/function.h"

class ZemMpOverloadSet : public ZemMpFunction {
 public:
  void add(ZemMpFunction& function) { members_.push_back(&function); }
  const std::vector<ZemMpFunction*>& getMembers() const { return members_; }
  const char* getName() const override { return members_.front()->getName(); }
  bool isMethod() const override { return members_.front()->isMethod(); }
  ZemMpCallableRef bind(VobRc& rc, ZemMpCallInfo& info) override;

 private:
  std::vector<ZemMpFunction*> members_;
};

// The callable of a chosen member: calls the member's callable with the
// member as the function, so conversions follow the member's signature.
class ZemMpBoundOverload : public ZemMpCallable {
 public:
  ZemMpBoundOverload(ZemMpFunction& member, const ZemMpCallableRef& callable)
      : member_(member), callable_(callable) {}
  ZemDcObjectRef call(VobRc& rc, ZemMpFunction& function, ZemMpVm& vm, int32_t count,
                      ZemDcObjectRef* args, bool boundNow) override;

 private:
  ZemMpFunction& member_;
  ZemMpCallableRef callable_;
};
