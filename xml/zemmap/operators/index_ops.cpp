#include "functions/registry.h"
#include "machine/vm.h"
#include "operators/operators.h"
#include "vobutil/rc.h"
#include "zemdata/array.h"
#include "zemdata/definition.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {

constexpr ZemMpFuncSignature kIndexSignature{
    2, 2, ZEMDC_ANY, {{ZEMDC_ARRAY, ZEMMP_PARAM_ACCEPTS_NOTHING}, {ZEMDC_UINT32, 0}}, 0};
constexpr ZemMpFuncSignature kAllSignature{
    1, 1, ZEMDC_NONE, {{ZEMDC_XMLELEMARRAY, ZEMMP_PARAM_ACCEPTS_NOTHING}}, 0};

ZemRef<ZemDcDefinition> operandDef(const ZemMpCallInfo& info) {
  if (!info.defs.empty() && info.defs[0]) return info.defs[0];
  return info.values != nullptr ? info.values[0].getDef() : ZemDcDefinition::getAny();
}

}  // namespace

ZemMpIndexOp::ZemMpIndexOp() : ZemMpStaticOperator("[i]", kIndexSignature) {}

ZemMpCallableRef ZemMpIndexOp::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  ZemMpCallableRef callable(static_cast<ZemMpCallable*>(this));
  if (!rc.isError()) {
    const ZemRef<ZemDcDefinition> array = operandDef(info);
    info.resultDef = array->isAny() ? array : array->getArrayElementDef();
  }
  return callable;
}

ZemDcObjectRef ZemMpIndexOp::invoke(VobRc& rc, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  ZemDcRef<ZemDcArray> array(args[0]);
  if (!array) return ZemDcObjectRef();
  uint32_t index = ZemDcRef<ZemDcUInt32>(args[1])->getUInt32();
  if (vm.is31Compatible()) {
    if (index == 0) {
      rc.setRc(ZEMRC_MAP_ERROR, "In Wyn 3.1 compatibility mode array index should start from 1.");
      return ZemDcObjectRef();
    }
    --index;
  }
  return array->getAt(rc, index, 0);
}

ZemMpAllOp::ZemMpAllOp() : ZemMpStaticOperator("[*]", kAllSignature) {}

ZemMpCallableRef ZemMpAllOp::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  ZemMpCallableRef callable(static_cast<ZemMpCallable*>(this));
  if (!rc.isError()) info.resultDef = operandDef(info);
  return callable;
}

ZemDcObjectRef ZemMpAllOp::invoke(VobRc&, ZemMpVm&, int32_t, ZemDcObjectRef* args) {
  return args[0];
}

namespace {
ZemMpIndexOp g_index;
ZemMpAllOp g_all;
}  // namespace

void zemMpRegisterIndexOperators(ZemMpFuncRegistry& registry) {
  registry.registerBinaryOperator(ZEMMP_BOP_INDEX, g_index);
  registry.registerUnaryOperator(ZEMMP_UOP_ALL, g_all);
}
