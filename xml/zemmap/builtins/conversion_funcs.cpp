/*
 * Converts one value, or separately each element of an array that has a value, to the type fixed
 * when the function object is built. The six functions share a signature with one argument of any
 * type and differ only in name and target. The first element that fails ends the call with no
 * partial result.
 */
#include "builtins/conversion_funcs.h"

#include "functions/registry.h"
#include "machine/vm.h"
#include "zemdata/array.h"

namespace {
constexpr ZemMpFuncSignature kOneAny{1, 1, ZEMDC_ANY, {{ZEMDC_ANY, 0}}, 0};

ZemDcObjectRef convertValue(VobRc& rc, ZemDcObject& value, ZemDcTypeId target, uint32_t options) {
  ZemDcObjectRef converted = value.getObjectOfType(rc, target, options, VobFastHeapRef());
  if (rc.isError()) return ZemDcObjectRef();
  return converted;
}
}  // namespace

// The routine pointer is null because invoke is overridden here; the cast gives the null the
// routine's type.
ZemMpConvertFunc::ZemMpConvertFunc(const char* name, ZemDcTypeId target)
    : ZemMpBuiltinFunc(name, kOneAny, static_cast<VmRoutine>(nullptr)), target_(target) {}

ZemDcObjectRef ZemMpConvertFunc::invoke(VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  // Maps stored before 3.2 keep the older text forms.
  const uint32_t options = vm.is31Compatible() ? ZemDcOptions::COMPAT_FORMATS : 0;
  // A failed cast is the normal case of a single value, so its error goes to a throwaway rc; the
  // two options keep a non-array from being converted into an array.
  VobNullRc notArray;
  ZemDcRef<ZemDcArray> source(notArray, args[0],
                              ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!source) return convertValue(rc, *args[0], target_, options);

  ZemDcRef<ZemDcObjectArray> result = zemDcCreate<ZemDcObjectArray>(vm.getHeap());
  const uint32_t length = source->getLen();
  // The full length is set first so positions survive gaps: three elements with the second empty
  // still give a result of length three.
  result->setLen(length);
  for (uint32_t i = 0; i < length; ++i) {
    ZemDcObjectRef element = source->getAt(rc, i, 0);
    if (rc.isError()) return ZemDcObjectRef();
    // An element without a value leaves its place empty.
    if (!element.hasValue()) continue;
    ZemDcObjectRef converted = convertValue(rc, *element, target_, options);
    if (rc.isError()) return ZemDcObjectRef();
    result->setAt(rc, i, converted, 0);
    if (rc.isError()) return ZemDcObjectRef();
  }
  return result;
}

void zemMpRegisterConversions(ZemMpFuncRegistry& registry) {
  static ZemMpConvertFunc string("string", ZEMDC_STRING);
  static ZemMpConvertFunc number("number", ZEMDC_NUMBER);
  static ZemMpConvertFunc binary("binary", ZEMDC_BINARY);
  static ZemMpConvertFunc dateTime("datetime", ZEMDC_DATETIME);
  static ZemMpConvertFunc date("date", ZEMDC_DATE);
  static ZemMpConvertFunc time("time", ZEMDC_TIME);
  for (ZemMpConvertFunc* function : {&string, &number, &binary, &dateTime, &date, &time}) {
    registry.registerFunction(*function);
  }
}
