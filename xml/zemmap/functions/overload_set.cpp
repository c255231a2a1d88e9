#include "functions/overload_set.h"

#include "vobutil/rc.h"
#include "zemutil/return_codes.h"

ZemMpCallableRef ZemMpOverloadSet::bind(VobRc& rc, ZemMpCallInfo& info) {
  const std::vector<ZemDcObjectRef> kept(info.values, info.values + (info.values ? info.count : 0));
  if (info.compiler != nullptr) {
    for (const ZemRef<ZemDcDefinition>& def : info.defs) {
      // The types are known only when the values are.
      if (def && def->isAny()) return ZemMpCallableRef();
    }
  }
  ZemMpFunction* chosen = nullptr;
  ZemMpCallableRef callable;
  bool lastIsOperator = false;
  for (size_t i = 0; i < members_.size(); ++i) {
    // A run-time bind converts the arguments in place: each member starts
    // from the values as they were.
    if (i > 0) std::copy(kept.begin(), kept.end(), info.values);
    VobRc memberRc;
    callable = members_[i]->bind(memberRc, info);
    lastIsOperator = members_[i]->isOperator();
    if (memberRc.isOk()) {
      chosen = members_[i];
      break;
    }
  }
  if (chosen == nullptr) {
    rc.setRc(
        ZEMRC_INVALID_MAP,
        VobStaticString{lastIsOperator ? "Operands have not appropriate types for this operator."
                                       : "No overloaded functions match the passed parameters."});
    return ZemMpCallableRef();
  }
  if (!callable) return ZemMpCallableRef();
  return ZemMpCallableRef(new ZemMpBoundOverload(*chosen, callable));
}

ZemDcObjectRef ZemMpBoundOverload::call(VobRc& rc, ZemMpFunction&, ZemMpVm& vm, int32_t count,
                                        ZemDcObjectRef* args, bool boundNow) {
  return callable_->call(rc, member_, vm, count, args, boundNow);
}
