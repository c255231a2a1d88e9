#include "zemconv/spi_expr.h"

#include "expressions/expr_impl.h"
#include "expressions/message_def.h"
#include "expressions/text_forms.h"
#include "operators/operators.h"
#include "vobmf/data_def.h"
#include "vobutil/insert.h"
#include "zemdata/value.h"
#include "zemphf/zem_access.h"
#include "zemutil/return_codes.h"

namespace {

ZemField asField(const ZemDcObjectRef& value) { return ZemMessageAccess::fromObject(value); }

std::unique_ptr<ZemExExprImpl> compileFor(const ZemMessage& message, const VobUniString& text) {
  const VobDataDef& def = zemExMessageDef(message);
  return std::make_unique<ZemExExprImpl>(VobUniString(def.id().toString()), text, &def, nullptr);
}

}  // namespace

ZemSpiExpr::ZemSpiExpr(const ZemStr& formatName, const ZemStr& expression)
    : impl_(std::make_unique<ZemExExprImpl>(zemExText(formatName), zemExText(expression), nullptr,
                                            nullptr)) {}

ZemSpiExpr::ZemSpiExpr(const ZemMessage& message, const ZemStr& expression)
    : impl_(compileFor(message, zemExText(expression))) {}

ZemSpiExpr::~ZemSpiExpr() = default;

bool ZemSpiExpr::hasSameDef(const ZemMessage& message) const {
  return &zemExMessageDef(message) == &impl_->getFormat()->getDef();
}

ZemField ZemSpiExpr::eval(const ZemMessage& message) const {
  if (!hasSameDef(message)) {
    const std::unique_ptr<ZemExExprImpl> rebound = compileFor(message, impl_->getExprText());
    return asField(rebound->evaluate(ZemFieldAccess::getObject(message)));
  }
  return asField(impl_->evaluate(ZemFieldAccess::getObject(message)));
}

bool ZemSpiExpr::evalBool(const ZemMessage& message) const {
  if (!hasSameDef(message)) {
    const std::unique_ptr<ZemExExprImpl> rebound = compileFor(message, impl_->getExprText());
    return ZemExExprImpl::castBool(rebound->evaluate(ZemFieldAccess::getObject(message)));
  }
  return ZemExExprImpl::castBool(impl_->evaluate(ZemFieldAccess::getObject(message)));
}

bool ZemSpiExpr::evalBool(const void* data, uint32_t length) const {
  return ZemExExprImpl::castBool(impl_->evaluate(data, length));
}

void ZemSpiExpr::checkBoolResult() const { zemExCheckBoolType(impl_->getResultType()); }

bool ZemSpiExpr::isComparable(const ZemSpiExpr& other, ZemStr& reason) const {
  const ZemRef<ZemDcDefinition> left = impl_->getResultDef();
  const ZemRef<ZemDcDefinition> right = other.impl_->getResultDef();
  const ZemRef<ZemDcDefinition> leftDef = left ? left : ZemDcDefinition::getAny();
  const ZemRef<ZemDcDefinition> rightDef = right ? right : ZemDcDefinition::getAny();
  static const ZemMpCmpOp equality("==", ZEMMP_BOP_EQ);
  if (equality.areComparable(*leftDef, *rightDef)) return true;
  const std::string text = VobInsert::subst("Objects %s and %s are not comparable.",
                                            VobTextInsert(leftDef->getDiagnosticName()),
                                            VobTextInsert(rightDef->getDiagnosticName()));
  reason = ZemStr(text.c_str(), static_cast<unsigned int>(text.size()), ZemStr::NATIVE).copy();
  return false;
}

bool ZemSpiExpr::equals(const ZemField& a, const ZemField& b) {
  const ZemDcObjectRef& first = ZemFieldAccess::getObject(a);
  const ZemDcObjectRef& second = ZemFieldAccess::getObject(b);
  const ZemDcComparable::EqualResult result = ZemDcComparable::equal(first, second, nullptr);
  if (result != ZemDcComparable::EQ_NOT_COMPARABLE) return result == ZemDcComparable::EQ_EQUAL;
  zemExRaise(ZEMRC_EXPR_NOT_COMPARABLE,
             VobInsert::subst("Objects %s and %s are not comparable.",
                              VobTextInsert(first.getDef()->getDiagnosticName()),
                              VobTextInsert(second.getDef()->getDiagnosticName())));
}

uint32_t ZemSpiExpr::getRoughSize() const { return impl_->getRoughSize(); }
