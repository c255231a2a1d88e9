#include "expressions/expr_impl.h"

#include "compiler/compiler.h"
#include "machine/vm.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobutil/rc.h"
#include "zemconv/map_cache_intf.h"
#include "zemdata/bool_value.h"
#include "zemdata/conversion.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/mdr_definition.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

namespace {

constexpr uint32_t kRoughBase = 52;
constexpr uint32_t kRoughPerOperation = 64;

const char* messageOf(const VobRc& rc) { return rc.getMsg() != nullptr ? rc.getMsg() : ""; }

}  // namespace

void zemExRaise(uint32_t code, const std::string& message) {
  VobRc rc;
  rc.setRc(code, message);
  zemThrowRcConv(rc);
}

ZemExExprImpl::ZemExExprImpl(const VobUniString& formatName, const VobUniString& text,
                             const VobDataDef* def, ZemMapCacheIntf* cache)
    // An empty text is compiled as one blank, so the compiler reports it.
    : cache_(cache != nullptr ? *cache : zemGetMapCache()),
      text_(text.empty() ? VobUniString(u" ") : text) {
  ZemMapCacheIntf& context = cache_;
  const VobId id = VobDataDefDomain::getInstance().parseId(formatName.toUString());
  format_ = context.getFormat(id, def);
  VobRc rc;
  // Bound to the format, so unknown fields and non-boolean conditions fail
  // here and not first when the expression runs.
  resultDef_ = ZemMpCompiler::compileExpression(rc, context, text_,
                                                ZemDcMdrDefinition::get(format_), program_);
  if (rc.isError()) zemExRaise(ZEMRC_INVALID_EXPR, messageOf(rc));
}

ZemExExprImpl::~ZemExExprImpl() = default;

ZemDcObjectRef ZemExExprImpl::evaluate(const void* data, uint32_t length) const {
  ZemDataBuffer buffer(static_cast<char*>(const_cast<void*>(data)), data != nullptr ? length : 0);
  VobRc rc;
  const ZemDcObjectRef source = ZemDcMdr::get().parse(rc, VobFastHeapRef(), format_, buffer,
                                                      ZemEncoding(), nullptr, 0, nullptr);
  if (rc.isError()) zemThrowRcConv(rc);
  return evaluate(source);
}

ZemDcObjectRef ZemExExprImpl::evaluate(const ZemDcObjectRef& source) const {
  const VobFastHeapRef heap = source ? source->getFastHeap() : VobFastHeapRef();
  VobRc rc;
  ZemMpVm vm(heap, cache_, rc);
  if (rc.isError()) zemExRaise(ZEMRC_EVAL_ERROR, messageOf(rc));
  ZemDcObjectRef result = vm.eval(rc, program_, source, nullptr, nullptr, text_.c_str());
  if (rc.isError()) zemExRaise(ZEMRC_EVAL_ERROR, messageOf(rc));
  return result;
}

bool ZemExExprImpl::castBool(const ZemDcObjectRef& value) {
  if (!value.hasValue()) zemExRaise(ZEMRC_NOTHING_VALUE, "Expression result is NOTHING.");
  VobRc rc;
  const ZemDcObjectRef converted = value->getObjectOfType(rc, ZEMDC_BOOLEAN, 0, VobFastHeapRef());
  // A conversion that reports nothing yet gives no object fails the same way.
  const auto* flag = converted ? static_cast<ZemDcBool*>(converted->cast(ZEMDC_BOOLEAN)) : nullptr;
  if (rc.isError() || flag == nullptr)
    zemExRaise(ZEMRC_EXPR_NOT_BOOLEAN, "Expression type is not boolean.");
  return flag->getBool();
}

ZemDcTypeId ZemExExprImpl::getResultType() const {
  // The compiler's "any" is a type that only the run tells.
  return resultDef_ && !resultDef_->isAny() ? resultDef_->getType() : ZEMDC_NONE;
}

uint32_t ZemExExprImpl::getRoughSize() const {
  uint32_t operations = 0;
  for (auto it = program_.begin(); it != program_.end(); ++it) ++operations;
  return kRoughBase + kRoughPerOperation * operations;
}

void zemExCheckBoolType(ZemDcTypeId type) {
  if (type != ZEMDC_BOOLEAN && type != ZEMDC_NONE)
    zemExRaise(ZEMRC_EXPR_NOT_BOOLEAN, "Expression type is not boolean.");
}

ZemExBoolExprImpl::ZemExBoolExprImpl(const VobUniString& formatName, const VobUniString& text,
                                     const VobDataDef* def, ZemMapCacheIntf* cache)
    : ZemExExprImpl(formatName, text, def, cache) {
  zemExCheckBoolType(getResultType());
}

bool ZemExBoolExprImpl::evaluateBool(const void* data, uint32_t length) const {
  const ZemDcObjectRef value = evaluate(data, length);
  if (!value.hasValue()) zemExRaise(ZEMRC_NOTHING_VALUE, "Expression result is NOTHING.");
  if (value->getClassId() != ZEMDC_BOOLEAN)
    zemExRaise(ZEMRC_EXPR_NOT_BOOLEAN, "Expression type is not boolean.");
  return static_cast<ZemDcBool*>(value->cast(ZEMDC_BOOLEAN))->getBool();
}

void zemCheckBoolExpr(ZemMapCacheIntf& cache, const VobDataDef& def, const VobUniString& text) {
  ZemExBoolExprImpl check(VobUniString(def.id().toString()), text, &def, &cache);
}
