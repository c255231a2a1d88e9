// Writing a group: the tag, the cardinality items brought up to date, the
// items in definition order with the delimiter placed by its position, and
// the suffix. Nothing is tried: every failure ends the format. An absent
// optional item (or group) writes nothing but its place among the
// delimiters of an ordered group, and a place that ends the record is left
// out: what is written reads back as the same tree.
#include <string>

#include "groups/group_wrap.h"
#include "vobutil/insert.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/formatter.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/syntax_object.h"

namespace {

using Scope = VobGroupDefScope;

std::string nameOf(const ZemDcRawField& field) {
  return VobUniString(field.getGroupItem()->itemName()).toString();
}

// An array shorter than its minimum: the occurrences it has and those it
// needs, rather than an item of the first missing one.
std::string tooFew(const ZemDcRawField& field, uint32_t found, int32_t needed) {
  return VobInsert::subst("Item '%s' has %s of the %s occurrences it needs.",
                          VobTextInsert(nameOf(field)), VobIntInsert(found), VobIntInsert(needed));
}

}  // namespace

bool ZemRawGroup::format(ZemActor& actor) {
  {
    ZemRawSOLocker tag(ZemRawSyntaxObject::SR_GROUP_TAG);
    tag.createSo(def_.tag(), actor, def_);
    tag.formatSo(actor);
  }
  ZemRawSOLocker delimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
  if (def_.type().value() == Scope::DELIMITED) delimiter.createSo(def_.delimiter(), actor, def_);
  const Scope::DelimiterPosition position = def_.delimiterPosition().value();
  bool delimiterDue = position == Scope::BEFORE;

  const uint32_t n = container_->getNumOfFields(0);
  // Counts first, so that a cardinality item written before its item
  // already holds it.
  for (uint32_t i = n; i-- > 0;) {
    const ZemDcRef<ZemDcRawField> field = container_->getRawFieldAt(i);
    const VobGroupItem& item = *field->getGroupItem();
    if (const ZemDcRef<ZemDcRawArray> array = zemAsArray(field)) {
      const int32_t length = getArrayOutLength(*array);
      if (!zemCardinalityOf(item).includes(length))
        formatFailure(actor, field,
                      VobInsert::subst("Array's length for item '%s' is not within cardinality "
                                       "range. Array length: '%s'.",
                                       VobTextInsert(nameOf(*field)), VobIntInsert(length)));
    }
    if (item.cardinalityItem().hasValue())
      zemGroupWrapped([&] { setCardinalityRefVal(actor, *container_, field); },
                      [&](const VobErrorFull& error) {
                        formatFailure(actor, field,
                                      VobInsert::subst("Failed to set cardinality item value for "
                                                       "item '%s'.",
                                                       VobTextInsert(nameOf(*field))),
                                      &error);
                      });
  }
  for (uint32_t i = 0; i < n; ++i) {
    const ZemDcRef<ZemDcRawField> field = container_->getRawFieldAt(i);
    if (zemAsArray(field))
      formatArray(actor, field, delimiter, delimiterDue);
    else
      formatSingle(actor, field, delimiter, delimiterDue);
  }
  if (delimiterDue && position == Scope::AFTER) writeDelimiter(actor, delimiter, lastPlaceAbsent_);
  delimiter.release();
  ZemRawSOLocker suffix(ZemRawSyntaxObject::SR_GROUP_SUFFIX);
  suffix.createSo(def_.suffix(), actor, def_);
  suffix.formatSo(actor);
  return true;
}

void ZemRawGroup::formatArray(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                              ZemRawSOLocker& delimiter, bool& delimiterDue) {
  const ZemDcRef<ZemDcRawArray> array = zemAsArray(field);
  const int32_t length = getArrayOutLength(*array);
  const uint32_t found = array->hasActualValue() ? array->getActualLen() : 0;
  const int32_t needed = zemCardinalityOf(*field->getGroupItem()).lbound();
  for (int32_t j = 0; j < length; ++j) {
    const ZemDcRef<ZemDcRawField> element = array->getRawAt(static_cast<uint32_t>(j));
    const ZemDcRef<ZemDcRawPrimitive> primitive = zemAsPrimitive(element);
    // Past the last occurrence with a value, an element is there only for
    // the minimum.
    const bool filler = static_cast<uint32_t>(j) >= found;
    if (primitive && !primitive->hasValue())
      formatFailure(actor, element,
                    filler ? tooFew(*field, found, needed)
                           : VobInsert::subst("Required item '%s' is not set.",
                                              VobTextInsert(nameOf(*field))));
    if (delimiterDue) writeDelimiter(actor, delimiter, afterItems() && lastPlaceAbsent_);
    if (filler && !primitive) {
      // A group written from its defaults alone; an item of it without one
      // means the occurrence is missing.
      try {
        formatItem(actor, element);
      } catch (const ZemRawError& error) {
        formatFailure(actor, element, tooFew(*field, found, needed), &error);
      }
    } else {
      formatItem(actor, element);
    }
    delimiterDue = true;
    lastPlaceAbsent_ = false;
  }
}

void ZemRawGroup::formatSingle(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                               ZemRawSOLocker& delimiter, bool& delimiterDue) {
  const int32_t lower = zemCardinalityOf(*field->getGroupItem()).lbound();
  const ZemDcRef<ZemDcRawPrimitive> primitive = zemAsPrimitive(field);
  if (primitive && !primitive->hasValue() && lower != 0)
    formatFailure(
        actor, field,
        VobInsert::subst("Required item '%s' is not set.", VobTextInsert(nameOf(*field))));
  const bool absent = lower == 0 && !field->hasActualValue();
  // An optional field of an unordered group without a value takes no place
  // among the delimiters.
  const bool slot =
      !absent || def_.order().value() == Scope::ORDERED || (primitive && primitive->hasValue());
  if (slot) {
    // Before (or between) items a delimiter marks the place of the item
    // after it; after items, that of the item before it.
    if (delimiterDue) writeDelimiter(actor, delimiter, afterItems() ? lastPlaceAbsent_ : absent);
    delimiterDue = true;
    lastPlaceAbsent_ = absent;
  }
  if (!absent) formatItem(actor, field);
}

void ZemRawGroup::writeDelimiter(ZemActor& actor, ZemRawSOLocker& delimiter, bool placeOnly) {
  auto& formatter = static_cast<ZemFormatter&>(actor);
  const uint32_t from = formatter.getWriter().getPosition();
  delimiter.formatSo(actor);
  if (placeOnly) formatter.markPlaceOnly(from, formatter.getWriter().getPosition());
}

void ZemRawGroup::formatItem(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field) {
  zemGroupWrapped([&] { static_cast<ZemFormatter&>(actor).format(field, nullptr); },
                  [&](const VobErrorFull& error) {
                    formatFailure(actor, field,
                                  VobInsert::subst("Failed to format group item '%s'.",
                                                   VobTextInsert(zemFieldName(*field))),
                                  &error);
                  });
}
