/*
 * Checks a map or a condition and appends what is wrong to a list of messages. The work runs
 * inside zemCollectErrors, which turns the exceptions of a check into text, so a list left as it
 * was means that nothing was found. The pointer forms do the checking and report null arguments as
 * messages too; the reference forms start an empty list and go through them.
 */
#include "zemconv/validate.h"

#include <stdexcept>

#include "expressions/expr_impl.h"
#include "validation_cache.h"
#include "vobcore/accessor_error.h"
#include "vobmf/map_def.h"
#include "zemconv/map.h"
#include "zemfmt/collect_errors.h"

void zemValidateMap(VobRepInterface* repository, const VobObject* map,
                    std::list<std::string>* messages) {
  // With no list there is nowhere to report to, so nothing is checked.
  if (messages == nullptr) return;
  zemCollectErrors(*messages, [&] {
    if (repository == nullptr || map == nullptr) throw std::invalid_argument("No map to validate.");
    const auto* def = vobPtrCast<VobMapDef>(const_cast<VobObject*>(map));
    if (def == nullptr) VobAccessorError::badCast(*map, VobMapDef::rttiClassInfo());
    // Its format references must be bound before the map reads them.
    const_cast<VobMapDef*>(def)->pin();
    ZemValidationCache cache(*repository);
    // Compiling is the check, and the result is dropped at once. The null chain makes this map the
    // start of cycle detection.
    const ZemMap compiled(*def, cache, nullptr);
  });
}

void zemValidateBoolExpr(VobRepInterface* repository, const VobDataDef* format,
                         const VobUniString* condition, std::list<std::string>* messages) {
  if (messages == nullptr) return;
  zemCollectErrors(*messages, [&] {
    if (repository == nullptr || format == nullptr || condition == nullptr)
      throw std::invalid_argument("No condition to validate.");
    ZemValidationCache cache(*repository);
    zemCheckBoolExpr(cache, *format, *condition);
  });
}

std::list<std::string> zemValidate(VobRepInterface& repository, const VobObject& map) {
  std::list<std::string> messages;
  zemValidateMap(&repository, &map, &messages);
  return messages;
}

std::list<std::string> zemValidateBoolExpr(VobRepInterface& repository, const VobDataDef& format,
                                           const VobUniString& condition) {
  std::list<std::string> messages;
  zemValidateBoolExpr(&repository, &format, &condition, &messages);
  return messages;
}
