/*
 * Links map functions to settings that the running machine holds. The handlers keep no state of
 * their own: each works on the ZemMpVm it is given, so a zone set by one call is the one a later
 * call on the same machine reads. Handlers declared as ZEMDC_NOTHING leave their result parameter
 * untouched.
 */
#include "builtins/run_setting_funcs.h"

#include "builtins/routine_args.h"
#include "functions/builtin_func.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "zemdata/string_value.h"

namespace {
constexpr ZemMpFuncSignature kSetDebugOut{1, 1, ZEMDC_NOTHING, {{ZEMDC_STRING, 0}}, 0};
constexpr ZemMpFuncSignature kPrintDebug{
    1, 1, ZEMDC_NOTHING, {{ZEMDC_ANY, ZEMMP_PARAM_ACCEPTS_NOTHING}}, 0};
constexpr ZemMpFuncSignature kSetTimeZone{1, 1, ZEMDC_NOTHING, {{ZEMDC_TIMEZONE, 0}}, 0};
// The parameter type is never looked at: no argument is taken.
constexpr ZemMpFuncSignature kGetTimeZone{0, 0, ZEMDC_TIMEZONE, {{ZEMDC_NOTHING, 0}}, 0};

void setDebugOut(ZemDcObjectRef&, VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  vm.setDebugOut(zemMpArg<ZemDcString>(args, 0).getString());
}

void printDebug(ZemDcObjectRef&, VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  // The argument may be null here, as the signature accepts NOTHING, so it is passed on as it is;
  // zemMpArg would raise an internal fault.
  vm.printDebug(rc, args[0]);
}

void setCurrentTimeZone(ZemDcObjectRef&, VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  vm.setTimeZone(ZemDcRef<ZemDcTimeZone>(&zemMpArg<ZemDcTimeZone>(args, 0)));
}

void getCurrentTimeZone(ZemDcObjectRef& result, VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef*) {
  // The caller gets a clone made on the machine's heap, not the machine's own zone object.
  result = vm.getTimeZone()->clone(vm.getHeap(), 0);
}
}  // namespace

void zemMpRegisterRunSettingFuncs(ZemMpFuncRegistry& registry) {
  static ZemMpBuiltinFunc setDebug("setDebugOut", kSetDebugOut, &setDebugOut);
  static ZemMpBuiltinFunc print("printDebug", kPrintDebug, &printDebug);
  static ZemMpBuiltinFunc setZone("setCurrentTimeZone", kSetTimeZone, &setCurrentTimeZone);
  static ZemMpBuiltinFunc getZone("getCurrentTimeZone", kGetTimeZone, &getCurrentTimeZone);
  for (ZemMpBuiltinFunc* function : {&setDebug, &print, &setZone, &getZone}) {
    registry.registerFunction(*function);
  }
}
