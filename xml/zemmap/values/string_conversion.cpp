/*
 * Converts a value of any type to a string in two stages. Binding a call refuses an argument whose
 * known type can never give a string, and running it converts the actual value. Both stages report
 * the same text, with ZEMRC_INVALID_MAP at binding and ZEMRC_MAP_ERROR at run time.
 */
#include "functions/function.h"
#include "values/value_type_funcs.h"
#include "vobutil/rc.h"
#include "zemdata/complex_type.h"
#include "zemutil/return_codes.h"

namespace {
constexpr ZemMpFuncSignature kStringOfAny{1, 1, ZEMDC_STRING, {{ZEMDC_ANY, 0}}, 0};
constexpr const char* kNoText = "Can't convert parameter to string.";
}  // namespace

// No routine is registered, because invoke does the work itself.
ZemMpStringConvFunc::ZemMpStringConvFunc()
    : ZemMpBuiltinFunc("String", kStringOfAny, static_cast<VmRoutine>(nullptr)) {}

ZemMpCallableRef ZemMpStringConvFunc::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  if (info.compiler != nullptr && !info.defs.empty()) {
    // A type known only at run time is checked then.
    const ZemRef<ZemDcDefinition>& def = info.defs.front();
    if (def && !def->isAny() && def->getType() != ZEMDC_NOTHING && !def->canGet(ZEMDC_STRING, 0)) {
      rc.setRc(ZEMRC_INVALID_MAP, VobStaticString{kNoText});
      return ZemMpCallableRef();
    }
  }
  return ZemMpBuiltinFunc::getCallable(rc, info);
}

ZemDcObjectRef ZemMpStringConvFunc::invoke(VobRc& rc, ZemMpVm&, int32_t, ZemDcObjectRef* args) {
  // The conversion gets its own rc, so its detailed error is replaced by the fixed text instead of
  // reaching the caller.
  VobRc conversion;
  ZemDcObjectRef text = args[0]->getObjectOfType(conversion, ZEMDC_STRING, 0, VobFastHeapRef());
  if (conversion.isError() || !text) {
    rc.setRc(ZEMRC_MAP_ERROR, VobStaticString{kNoText});
    return ZemDcObjectRef();
  }
  return text;
}
