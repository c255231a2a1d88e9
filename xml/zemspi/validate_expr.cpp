// Conditions and expression lists checked by compiling them for their
// formats; nothing compiled outlives the call.
#include <memory>
#include <string>
#include <vector>

#include "spi_errors.h"
#include "spi_names.h"
#include "vobcore/repository.h"
#include "vobmf/data_def.h"
#include "zemconv/bool_expr.h"
#include "zemconv/spi_expr.h"
#include "zemfmt/fmt_cache.h"
#include "zemphf/zem_str.h"
#include "zemspi/zemspi.h"

namespace {

ZemStr nativeStr(std::string_view text) {
  return ZemStr(text.data(), static_cast<unsigned int>(text.size()), ZemStr::NATIVE);
}

bool validateExprList(const char* nameSpace, const ZEMSPIEXPRLIST* list, char** errmsg) {
  using namespace zemspi;
  if (!list) invalidArgument("No ZEMSPIEXPRLIST structure was given.", "zemSPIValidateExpr");
  if (list->version != ZEMSPIEXPRLIST_VERSION_1) {
    storeError(errmsg,
               copyText("Not suppported version for ZEMSPIEXPRLIST structure was specified."));
    return false;
  }
  if (list->numExprs > ZEMSPI_MAX_EXPRS)
    invalidArgument("The ZEMSPIEXPRLIST structure holds more than " +
                        std::to_string(ZEMSPI_MAX_EXPRS) + " expressions.",
                    "zemSPIValidateExpr");
  if (list->numExprs > 0 && !list->exprs)
    invalidArgument("The ZEMSPIEXPRLIST structure has no expressions.", "zemSPIValidateExpr");

  VobRepository& repository = zemGetFmtCache().getRep();
  const VobId scope = namespaceId(repository, optionalText(nameSpace, "namespace"));
  std::vector<std::unique_ptr<ZemSpiExpr>> accepted;
  for (uint32_t i = 0; i < list->numExprs; ++i) {
    const ZEMSPIEXPR& entry = list->exprs[i];
    VobCountRef<VobObject> held;
    const VobDataDef& def = findDefinition(
        repository, scope, formatId(checkedText(entry.formatName, "format name")), held);
    const std::u16string defName = def.id().toString();
    auto expr = std::make_unique<ZemSpiExpr>(
        ZemStr(defName.data(), static_cast<unsigned int>(defName.size())),
                                             nativeStr(checkedText(entry.expression,
                                                                   "expression")));
    for (uint32_t j = 0; j < i; ++j) {
      ZemStr reason;
      if (!expr->isComparable(*accepted[j], reason)) {
        storeError(errmsg, copyText("Expressions " + std::to_string(i) + " and " +
                                    std::to_string(j) + " are not comparable.\n" +
                                    reason.getNative()));
        return false;
      }
    }
    accepted.push_back(std::move(expr));
  }
  return true;
}

}  // namespace

extern "C" int32_t zemSPIValidateCondition(const char* formatName, const char* condition,
                                           char** errmsg) {
  return zemspi::guarded(errmsg, 0, [&]() -> int32_t {
    const ZemStr text = nativeStr(zemspi::checkedText(condition, "condition"));
    const ZemStr format = nativeStr(zemspi::checkedText(formatName, "format name"));
    ZemBoolExpr compiled(format, text);
    return 1;
  });
}

extern "C" int32_t zemSPIValidateExpr(const char* nameSpace, const ZEMSPIEXPRLIST* list,
                                      char** errmsg) {
  if (errmsg) *errmsg = nullptr;
  return zemspi::guarded(errmsg, 0,
                         [&]() -> int32_t { return validateExprList(nameSpace, list, errmsg); });
}
