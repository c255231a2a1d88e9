/*
 * Checks and converts the arguments of functions that carry a signature, both when a call is bound
 * and when it is made. With a compiler, bind judges the static definitions and may put the binding
 * off; without one it checks the count and converts the actual values. Both ways end in
 * getCallable, and the callable converts once more before invoke, because a binding made from
 * definitions alone has converted nothing. An empty result can mean an error or a skipped call,
 * and only rc tells which.
 */
#include "functions/signed_func.h"

#include "machine/vm.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemdata/complex_type.h"
#include "zemdata/options.h"
#include "zemdata/type_table.h"
#include "zemutil/return_codes.h"

namespace {
// vm may be null; the compatibility formats are then left out.
uint32_t conversionOptions(const ZemMpSignedFunc& function, int index, const ZemMpVm* vm) {
  // A receiver is never converted.
  if (index == 0 && function.isMethod())
    return ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING;
  if (vm != nullptr && vm->is31Compatible()) {
    return ZemDcOptions::NO_TO_STRING | ZemDcOptions::COMPAT_FORMATS;
  }
  return ZemDcOptions::NO_TO_STRING;
}
}  // namespace

// Both bounds are inclusive. With 1 to 3 allowed, a call with 0 arguments is told 1 and a call
// with 4 is told 3.
bool ZemMpSignedFunc::checkCount(VobRc& rc, int32_t count) const {
  if (count >= signature_.minArgs && count <= signature_.maxArgs) return true;
  // The bound the call missed is the number the function requires.
  const int32_t required = count < signature_.minArgs ? signature_.minArgs : signature_.maxArgs;
  rc.setRc(ZEMRC_INVALID_MAP,
           VobInsert::subst("Wrong number of parameters. Function requires %s parameter(s).",
                            VobIntInsert(required)));
  return false;
}

ZemMpCallableRef ZemMpSignedFunc::bind(VobRc& rc, ZemMpCallInfo& info) {
  if (info.compiler != nullptr) return bindAtCompileTime(rc, info);
  if (!checkCount(rc, info.count)) return ZemMpCallableRef();
  // This writes into the caller's array. If a later argument fails, the earlier ones stay
  // converted.
  if (!convertArgs(rc, *this, info.vm, info.count, info.values)) return ZemMpCallableRef();
  return getCallable(rc, info);
}

ZemMpCallableRef ZemMpSignedFunc::bindAtCompileTime(VobRc& rc, ZemMpCallInfo& info) {
  if (!checkCount(rc, info.count)) return ZemMpCallableRef();
  bool deferred = false;
  // The parameter list ends at the first ZEMDC_NONE; arguments past it are not checked here.
  for (int i = 0; i < info.count && i < kZemMpMaxParams && signature_.params[i].type != ZEMDC_NONE;
       ++i) {
    const ZemMpFuncParam& param = signature_.params[i];
    const uint32_t options = (i == 0 && isMethod())
                                 ? ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING
                                 : ZemDcOptions::NO_TO_STRING;
    // at() throws when there are fewer definitions than checked arguments, but an empty definition
    // is accepted.
    const ZemRef<ZemDcDefinition>& def = info.defs.at(static_cast<size_t>(i));
    // Refuses only what is known to be wrong. A missing, any or NOTHING definition is left to the
    // conversion at run time.
    if (def && !def->isAny() && def->getType() != ZEMDC_NOTHING && param.type != ZEMDC_ANY &&
        !def->canGet(param.type, options)) {
      rc.setRc(ZEMRC_INVALID_MAP,
               VobInsert::subst("Expects %s for %s parameter.",
                                VobTextInsert(ZemDcType::getType(param.type).getName()),
                                VobIntInsert(i + 1)));
      return ZemMpCallableRef();
    }
    // The loop goes on after this, so later arguments still get their type check.
    if ((param.flags & ZEMMP_PARAM_LITERAL_TO_BIND) &&
        (info.values == nullptr || !info.values[i])) {
      deferred = true;
    }
  }
  // Set before the deferral returns, so the caller learns the result type even without a callable.
  info.resultDef = ZemDcDefinition::get(signature_.result);
  if (deferred) return ZemMpCallableRef();
  return getCallable(rc, info);
}

bool ZemMpSignedFunc::convertArgs(VobRc& rc, const ZemMpSignedFunc& function, ZemMpVm* vm,
                                  int32_t count, ZemDcObjectRef* args) {
  const ZemMpFuncSignature& signature = function.getSignature();
  for (int i = 0; i < count && i < kZemMpMaxParams && signature.params[i].type != ZEMDC_NONE; ++i) {
    const ZemMpFuncParam& param = signature.params[i];
    if (!args[i].hasValue()) {
      if (!(param.flags & ZEMMP_PARAM_ACCEPTS_NOTHING)) return false;
      continue;
    }
    if (param.type == ZEMDC_ANY) continue;
    // A separate rc keeps the conversion's own text, which is then put into the caller's message
    // behind the one-based parameter number.
    VobRc conversion;
    ZemDcObjectRef converted = args[i]->getObjectOfType(
        conversion, param.type, conversionOptions(function, i, vm), VobFastHeapRef());
    if (conversion.isError() || !converted) {
      rc.setRc(ZEMRC_MAP_ERROR,
               VobInsert::subst("Error in converting %s parameter: %s", VobIntInsert(i + 1),
                                VobTextInsert(conversion.getMsg() ? conversion.getMsg() : "")));
      return false;
    }
    args[i] = converted;
  }
  return true;
}

ZemDcObjectRef ZemMpSignedCallable::call(VobRc& rc, ZemMpFunction& function, ZemMpVm& vm,
                                         int32_t count, ZemDcObjectRef* args, bool) {
  // The cast is unchecked: the function passed must be a ZemMpSignedFunc.
  const auto& signedFunction = static_cast<const ZemMpSignedFunc&>(function);
  if (!ZemMpSignedFunc::convertArgs(rc, signedFunction, &vm, count, args)) return ZemDcObjectRef();
  return invoke(rc, vm, count, args);
}
