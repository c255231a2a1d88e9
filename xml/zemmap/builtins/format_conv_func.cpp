#include "builtins/format_conv_func.h"

#include "builtins/format_lookup.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "zemdata/array.h"
#include "zemdata/interfaces.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/mdr_definition.h"

namespace {
constexpr ZemMpFuncSignature kConvert{
    2, 2, ZEMDC_ANY, {{ZEMDC_STRING, ZEMMP_PARAM_LITERAL_TO_BIND}, {ZEMDC_ANY, 0}}, 0};
// The options of a new message made by a map.
constexpr uint32_t kCreateOptions = 32;
// Added to the run's assignment options when a new message is set.
constexpr uint32_t kSetOptions = 4;
}  // namespace

ZemMpFormatConvFunc::ZemMpFormatConvFunc() : ZemMpSignedFunc("convert", kConvert) {}

ZemMpCallableRef ZemMpFormatConvFunc::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  const ZemCachedFmtPtr format = zemMpLookUpFormat(rc, info, 0);
  if (rc.isError() || !format) return ZemMpCallableRef();
  ZemRef<ZemDcAssignment> assignment;
  if (info.compiler != nullptr) {
    // The compiler learns the new message's fields, and a value of a known
    // definition gets its assignment chosen once, here.
    info.resultDef = ZemDcMdrDefinition::get(format);
    const ZemRef<ZemDcDefinition>& value = info.defs[1];
    if (value && !value->isAny()) {
      if (value->isArray()) info.resultDef = info.resultDef->createArrayDef();
      assignment = ZemDcAssignment::create(rc, info.resultDef, value, 0);
      if (rc.isError()) return ZemMpCallableRef();
    }
  }
  return ZemMpCallableRef(new ZemMpFormatConvCall(format, assignment));
}

ZemDcObjectRef ZemMpFormatConvCall::newMessage(VobRc& rc, ZemMpVm& vm, const ZemDcObjectRef& value,
                                               const ZemDcAssignment* assignment,
                                               uint32_t options) const {
  ZemDcObjectRef message = ZemDcMdr::get().createObject(rc, vm.getHeap(), format_, kCreateOptions);
  if (rc.isError() || !message) return ZemDcObjectRef();
  zemMpLockMdrPrefix(message);
  if (assignment != nullptr)
    assignment->doAssign(rc, message, value, options | kSetOptions);
  else
    ZemDcSettable::set(rc, message, value, options | kSetOptions);
  if (rc.isError()) return ZemDcObjectRef();
  return message;
}

ZemDcObjectRef ZemMpFormatConvCall::invoke(VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  const uint32_t options = vm.getAssignOptions();
  if (!args[1]->canCast(ZEMDC_ARRAY))
    return newMessage(rc, vm, args[1], assignment_.get(), options);

  // Each element is set into a new message of its own: an array value's
  // prepared assignment (array to array) only proved at compile time that
  // its elements can be set.

  auto* source = static_cast<ZemDcArray*>(args[1]->cast(ZEMDC_ARRAY));
  ZemDcRef<ZemDcObjectArray> messages = zemDcCreate<ZemDcObjectArray>(vm.getHeap());
  const uint32_t length = source->getLen();
  messages->reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    const ZemDcObjectRef element = source->getAt(rc, i, 0);
    if (rc.isError()) return ZemDcObjectRef();
    const ZemDcObjectRef message = newMessage(rc, vm, element, nullptr, options);
    if (rc.isError()) return ZemDcObjectRef();
    messages->setAt(rc, i, message, options);
    if (rc.isError()) return ZemDcObjectRef();
  }
  return messages;
}

void zemMpRegisterFormatConversion(ZemMpFuncRegistry& registry) {
  static ZemMpFormatConvFunc convert;
  registry.registerFunction(convert);
}
