// The checks of a group definition before it is cached: no cycle, only the
// features the engine reads, a usable syntax, and items the group can hold.
#include <string>

#include "groups/group_wrap.h"
#include "vobmf/number_def.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemfmt/data_def_helper.h"
#include "zemfmt/def_text.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/syntax_object.h"
#include "zemfmt/validator.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrgrp";

const char* alignName(VobGroupDefScope::Align align) {
  // The names are indexed by the enumeration's value and must stay in its order. A value outside
  // the table gives an empty name.
  static const char* const names[] = {"ALIGN_NATIVE", "ALIGN_DEFAULT", "ALIGN_NONE", "ALIGN_2",
                                      "ALIGN_4",      "ALIGN_8",       "ALIGN_16"};
  return align >= 0 && align <= VobGroupDefScope::ALIGN_16 ? names[align] : "";
}

// Thrown inside the wrapped counter check of validateItem, where it becomes the cause of the error
// that names the item.
[[noreturn]] void refuseCounter(const char* message) {
  zemThrow(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
           message, 0, __LINE__, "ZemRawGroup::validate", "$Revision: 1.1 $", kFile, zemBuildDate(),
           nullptr, VobError::ERROR, 0, nullptr);
}

// The item's definition; an unresolved reference is an unknown object.
const VobDataDef& itemDefinition(const VobGroupItem& item) {
  const VobDataDefRef& ref = item.definition().value();
  const VobDataDef* def = vobPtrCast<VobDataDef>(ref.isInline() ? ref.inlineObj() : ref.getPtr());
  if (!def)
    zemThrow(VOBRC_UNKNOWN_OBJECT, "VOBRC_UNKNOWN_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
             "The item's definition is not available.", 0, __LINE__, "ZemRawGroup::validate",
             "$Revision: 1.1 $", kFile, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  return *def;
}

std::string utf8(const std::u16string& text) { return VobUniString(text).toString(); }

}  // namespace

// Checks the group's own properties first and its items last. An item that is itself a group leads
// back here through the validator, with this definition still entered in the context, and that is
// how a cycle is found. The actor must carry a validation context, because the cast below does not
// check it.
void ZemRawGroup::validate(ZemActor& actor) {
  auto& context = static_cast<ZemRawValidateContext&>(actor.getRawContext());
  // This must come before the definition is entered, or each group would find itself. If A holds B
  // and B holds A, the second visit to A stops here instead of recursing without end.
  if (context.isCircular(def_))
    invalid(actor, VobInsert::subst("Circular reference for definition '%s' was found.",
                                    VobTextInsert(zemDefText(def_))));
  context.enter(def_);

  if (def_.align().hasValue()) {
    const VobGroupDefScope::Align align = def_.align().value();
    // A group without an alignment passes, as do these two values; the others are refused by name.
    if (align != VobGroupDefScope::ALIGN_DEFAULT && align != VobGroupDefScope::ALIGN_NONE)
      invalid(actor,
              VobInsert::subst("Unsupported feature: %s.",
                               VobTextInsert(std::string("Align = \"") + alignName(align) + "\"")));
  }
  if (def_.escape().hasValue())
    invalid(actor, VobInsert::subst("Unsupported feature: %s.", VobTextInsert("Escape")));
  // A native code page needs no check. Another one must be given as characters, and a converter is
  // built from its name just to learn whether the name can be used.
  if (def_.codepage().hasValue() && !def_.codepage().value().isNative()) {
    const VobCodepage& codepage = def_.codepage().value();
    if (codepage.get().type() != VobSyntaxObjectScope::CHARACTER)
      invalid(actor, "CodePage property should be a string literal.");
    const ZemNls nls(codepage.getName());
    if (nls.isError()) invalid(actor, nls.getError().getString());
  }
  // The model gives the type its default; only a type in error is unset.
  if (def_.type().hasError()) invalid(actor, "Group type is not specified.");
  // The delimiter is looked at for this type alone, just as reading and writing create it for no
  // other.
  if (def_.type().value() == VobGroupDefScope::DELIMITED) {
    if (!def_.delimiter().hasValue())
      invalid(actor, "Delimiter is not specified for the delimited group.");
    ZemRawSOLocker delimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
    delimiter.createSo(def_.delimiter(), actor, def_);
    delimiter.validateSo(actor);
    if (def_.delimiterPosition().hasError())
      invalid(actor, "Delimiter position is not specified for the delimited group.");
  }
  {
    ZemRawSOLocker tag(ZemRawSyntaxObject::SR_GROUP_TAG);
    tag.createSo(def_.tag(), actor, def_);
    tag.validateSo(actor);
  }
  {
    ZemRawSOLocker suffix(ZemRawSyntaxObject::SR_GROUP_SUFFIX);
    suffix.createSo(def_.suffix(), actor, def_);
    suffix.validateSo(actor);
  }
  for (uint32_t i = 0; i < def_.numItems(); ++i) validateItem(actor, i);
  // Takes the definition off again, so that the same group may be used by two items side by side
  // without being taken for a cycle.
  context.leave();
}

// The definition is resolved first because the later checks need it, and it is validated itself at
// the end. The path scope lasts for the whole method, so the item's name is on the path during
// that nested validation too.
void ZemRawGroup::validateItem(ZemActor& actor, uint32_t index) {
  auto& validator = static_cast<ZemValidator&>(actor);
  const VobGroupItem& item = def_.itemAt(index);
  const std::string name = utf8(item.itemName());
  ZemValidatorPathScope path(validator, name);
  auto itemInvalid = [&](const VobErrorFull& error) {
    invalid(actor, VobInsert::subst("Group item '%s' is invalid.", VobTextInsert(name)), &error);
  };
  const VobDataDef& def =
      zemGroupWrapped([&]() -> const VobDataDef& { return itemDefinition(item); }, itemInvalid);
  if (!ZemDataDefHelper::isSupportedDef(def))
    invalid(actor, VobInsert::subst("Unsupported data definition: '%s' for item '%s'.",
                                    VobTextInsert(utf8(def.id().toString())), VobTextInsert(name)));
  // One item of varying width would shift the ones after it, and this type has no delimiter to
  // find them by.
  if (def_.type().value() == VobGroupDefScope::FIXED_WIDTH && !ZemDataDefHelper::isFixedWidth(def))
    invalid(actor, VobInsert::subst("Fixed-width group's item '%s' is not fixed width.",
                                    VobTextInsert(name)));
  if (!item.restriction().list().empty())
    invalid(actor, VobInsert::subst("Unsupported feature: '%s' for item '%s'.",
                                    VobTextInsert("Item restriction."), VobTextInsert(name)));
  if (item.cardinalityItem().hasValue()) {
    zemGroupWrapped(
        [&] {
          const VobGroupItemRef& ref = item.cardinalityItem().value();
          const VobGroupItem& counter = def_.findItem(ref.name());
          const VobDataDef& counterDef = itemDefinition(counter);
          // The count is read as one primitive number, so an item that can occur more than once
          // cannot serve as a counter.
          if (counterDef.typeId() != VOB_DEF_NUMBER || counter.cardinality().value().ubound() > 1)
            refuseCounter("Cardinality item is not a number.");
          // An ordered group needs the count when it reaches the item. For item 2 a counter at 0
          // or 1 is accepted; one at 3 comes too late, and 2 would be the item counting itself. An
          // unordered group can try the item again in a later pass, so there the order is free.
          if (def_.order().value() == VobGroupDefScope::ORDERED &&
              def_.findItemIndex(ref.name()) >= index)
            refuseCounter("Cardinality item must preceed the field it is specified for.");
        },
        [&](const VobErrorFull& error) {
          invalid(
              actor,
              VobInsert::subst("Cardinality item is invalid for item '%s'.", VobTextInsert(name)),
              &error);
        });
  }
  // An error from deep inside is wrapped once at each level, so the message chain names the items
  // that lead to it.
  zemGroupWrapped([&] { validator.validate(def); }, itemInvalid);
}
