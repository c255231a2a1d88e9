#include "zemconv/bool_expr.h"

#include "expressions/expr_impl.h"
#include "expressions/text_forms.h"

ZemBoolExpr::ZemBoolExpr(const ZemStr& formatName, const ZemStr& condition)
    : impl_(std::make_unique<ZemExBoolExprImpl>(zemExText(formatName), zemExText(condition),
                                                nullptr, nullptr)) {}

ZemBoolExpr::~ZemBoolExpr() = default;

bool ZemBoolExpr::evaluate(const void* data, uint32_t length) const {
  return impl_->evaluateBool(data, length);
}

bool ZemBoolExpr::evaluate(const ZemStr& formatName, const ZemStr& condition, const void* data,
                           uint32_t length) {
  const ZemExBoolExprImpl once(zemExText(formatName), zemExText(condition), nullptr, nullptr);
  return once.evaluateBool(data, length);
}

uint32_t ZemBoolExpr::getRoughSize() const { return impl_->getRoughSize(); }
