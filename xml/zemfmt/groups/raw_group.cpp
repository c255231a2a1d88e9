/*
 * Sorts the full errors a group may put into its own message from those that pass unchanged, and
 * raises a raw group's own parse, format and invalid-object failures. Each failure carries the
 * text of the group's definition. Parse and format failures also make the failing field the
 * actor's current one while the error is raised. The same current field is what the group lookup
 * at the end starts from.
 */
#include "zemfmt/raw_record_group.h"

#include "groups/group_wrap.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemfmt/actor.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_error.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* kFile = "zemfmt/zemrgrp";
}

// The five listed codes are wrappable whatever layer failed. Any other code is wrappable only when
// the conversion layer failed, and even then an internal error is not, so zemGroupWrapped rethrows
// it unchanged.
bool zemIsWrappable(const VobErrorFull& error) {
  switch (error.getReturnCode()) {
    case VOBRC_INVALID_OBJECT:
    case VOBRC_UNKNOWN_OBJECT:
    case VOBRC_GROUPITEM_UNKNOWN:
    case ZEMRC_INVALID_DATETIME:
    case ZEMRC_CONVERSION_FAILED:
      return true;
    default:
      return error.getFailedLayer() == ZEMOP_CONVERSION &&
             error.getReturnCode() != VOBRC_INTERNAL_ERROR;
  }
}

ZemRawGroup::ZemRawGroup(const VobGroupDef& def) : def_(def) {}

ZemRawGroup::ZemRawGroup(const ZemDcRef<ZemDcRawGroup>& container)
    : def_(container->getGroupDef()), container_(container) {}

ZemRawGroup::~ZemRawGroup() = default;

void ZemRawGroup::parseFailure(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                               const std::string& message, const VobError* secondary) const {
  // The cast is unchecked, so the actor handed in must be a ZemIOActor.
  auto& io = static_cast<ZemIOActor&>(actor);
  ZemFieldScope scope(io.currentField(), ZemDcRef<ZemDcField>(field.get()));
  zemRawMismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", secondary, message, 0, zemDefText(def_));
}

void ZemRawGroup::formatFailure(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                                const std::string& message, const VobError* secondary) const {
  auto& io = static_cast<ZemIOActor&>(actor);
  ZemFieldScope scope(io.currentField(), ZemDcRef<ZemDcField>(field.get()));
  zemThrowRawError(ZEMRC_FORMAT_ERROR, "(20000+6)", 0, secondary, message, actor, zemDefText(def_));
}

void ZemRawGroup::invalid(ZemActor& actor, const std::string& message,
                          const VobError* secondary) const {
  zemThrowRawError(VOBRC_INVALID_OBJECT, "(21000+2)", 0, secondary, message, actor,
                   zemDefText(def_));
}

ZemDcRef<ZemDcRawGroup> zemCurrentGroup(ZemIOActor& actor) {
  // No current field and a current field that is not a raw group end in the same failed check, so
  // a caller never gets an empty reference.
  ZemDcField* field = actor.currentField().get();
  auto* group = field ? static_cast<ZemDcRawGroup*>(field->cast(ZEMDC_RAWGROUP)) : nullptr;
  if (!group) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return ZemDcRef<ZemDcRawGroup>(group);
}
