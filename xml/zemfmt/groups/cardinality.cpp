/*
 * Keeps the number of occurrences of a group item in step with the sibling field that holds their
 * count. When a record is read, getCardinalityRef takes the count from the sibling and checks it
 * against the item's range. When one is written, setCardinalityRefVal goes the other way and
 * stores the number of occurrences that will be put out. ZemItemHandler follows one item while its
 * group is read in any order: the occurrence at the current count is filled, then either accepted
 * by the caller or taken back with undo.
 */
#include "zemfmt/cardinality.h"

#include <string>

#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemfmt/actor.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrir";

[[noreturn]] void raiseConversion(uint32_t code, const char* codeName, const std::string& message,
                                  const char* function) {
  zemThrow(code, codeName, ZEMOP_CONVERSION, "ZEMOP_CONVERSION", message.c_str(), 0, __LINE__,
           function, "$Revision: 1.1 $", kFile, zemBuildDate(), nullptr, VobError::ERROR, 0,
           nullptr);
}

// In light-error mode the failure carries no message, since the caller is just trying an item and
// will go back. Otherwise the offending value is put into a full error.
[[noreturn]] void outOfRange(ZemActor& actor, const std::string& value) {
  if (actor.isLightErrorMode()) throw ZemRawLightError();
  raiseConversion(ZEMRC_PARSE_ERROR, "ZEMRC_PARSE_ERROR",
                  VobInsert::subst(
                      "Cardinality item value is not within item's cardinality range. Value: '%s'.",
                      VobTextInsert(value)),
                  "getCardinalityRef");
}

}  // namespace

// A null field gives a null result, and callers take null to mean that the field is not an array.
ZemDcRef<ZemDcRawArray> zemAsArray(const ZemDcRef<ZemDcRawField>& field) {
  return ZemDcRef<ZemDcRawArray>(field ? static_cast<ZemDcRawArray*>(field->cast(ZEMDC_RAWARRAY))
                                       : nullptr);
}

ZemDcRef<ZemDcRawPrimitive> zemAsPrimitive(const ZemDcRef<ZemDcRawField>& field) {
  return ZemDcRef<ZemDcRawPrimitive>(
      field ? static_cast<ZemDcRawPrimitive*>(field->cast(ZEMDC_RAWPRIMITIVE)) : nullptr);
}

VobRange zemCardinalityOf(const VobGroupItem& item) {
  return item.cardinality().hasError() ? VobRange() : item.cardinality().value();
}

std::string zemFieldName(const ZemDcRawField& field) { return field.getName().toString(); }

// The item's index in the definition is also the index of its field in the container, so both must
// keep the same order.
ZemDcRef<ZemDcRawField> ZemItemRefValueResolver::resolveValue(ZemDcRawGroup& container,
                                                              const VobGroupItemRef& ref) {
  const uint32_t index = container.getGroupDef().findItemIndex(ref.name());
  if (index == VobGroupDefImpl::kNoItem) zemThrowCheck("index != (size_t)-1", __LINE__, kFile);
  return container.getRawFieldAt(index);
}

const VobGroupItem& ZemItemRefValueResolver::resolveItem(const VobGroupItemRef& ref,
                                                         const VobGroupDef& def) {
  return def.findItem(ref.name());
}

// A counter without a value counts as 0, which still has to lie in the item's range: with a range
// of 1 to 5 an unset counter is refused.
int32_t getCardinalityRef(ZemActor& actor, ZemDcRawGroup& container, const VobGroupItem& item) {
  const ZemDcRef<ZemDcRawPrimitive> counter = zemAsPrimitive(
      ZemItemRefValueResolver::resolveValue(container, item.cardinalityItem().value()));
  if (!counter) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  int32_t count = 0;
  if (counter->hasValue()) {
    VobRc rc;
    count = counter->getInt(rc);
    // A count from the record that no cardinality can include (negative,
    // or beyond 32 bits) is bad data, not a broken program.
    if (rc.isError()) {
      // The text is fetched with a return code of its own that nobody looks at, because it serves
      // the message alone.
      VobRc textRc;
      outOfRange(actor, counter->getString(textRc).toString());
    }
  }
  if (!zemCardinalityOf(item).includes(count)) outOfRange(actor, std::to_string(count));
  return count;
}

// The result is the larger of the actual length and the item's minimum. With a minimum of 2, one
// element gives 2 and three give 3; the caller has to supply or refuse the missing ones.
int32_t getArrayOutLength(const ZemDcRawArray& array) {
  const VobGroupItem* item = array.getGroupItem();
  const int32_t lower = item ? zemCardinalityOf(*item).lbound() : 0;
  if (!array.hasActualValue()) return lower;
  const uint32_t length = array.getActualLen();
  return length > static_cast<uint32_t>(lower) ? static_cast<int32_t>(length) : lower;
}

void setCardinalityRefVal(ZemActor& actor, ZemDcRawGroup& container,
                          const ZemDcRef<ZemDcRawField>& field) {
  int32_t count = 0;
  if (const ZemDcRef<ZemDcRawArray> array = zemAsArray(field))
    count = getArrayOutLength(*array);
  else
    count = field->hasActualValue() ? 1 : 0;
  const VobGroupItemRef& ref = field->getGroupItem()->cardinalityItem().value();
  const ZemDcRef<ZemDcRawPrimitive> counter =
      zemAsPrimitive(ZemItemRefValueResolver::resolveValue(container, ref));
  if (!counter) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  const VobGroupItem& counterItem =
      ZemItemRefValueResolver::resolveItem(ref, container.getGroupDef());
  // Tells whether the counter itself has to be there: by its own counter if it has one, else by
  // its lower bound.
  const int32_t presence = counterItem.cardinalityItem().hasValue()
                               ? getCardinalityRef(actor, container, counterItem)
                               : zemCardinalityOf(counterItem).lbound();
  // With no occurrences, an optional counter stays unset instead of appearing in the output as 0.
  // A required counter has a presence of 1 and does get the 0.
  if (count == 0 && presence == 0) return;
  VobRc rc;
  counter->setInt(rc, count);
  if (rc.isError())
    raiseConversion(static_cast<uint32_t>(rc.getRc()), "ZEMRC_CONVERSION_FAILED",
                    rc.getMsg() ? rc.getMsg() : "", "setCardinalityRefVal");
}

ZemItemHandler::ZemItemHandler(const ZemDcRef<ZemDcRawField>& field)
    : item_(field->getGroupItem()), field_(field) {
  ZEM_CHECK(item_ != nullptr, kFile);
  const VobRange range = zemCardinalityOf(*item_);
  lower_ = range.lbound();
  upper_ = range.ubound();
  counted_ = item_->cardinalityItem().hasValue();
  // A bound of -1 means that the count has not been read yet. An uncounted item knows its bound
  // from the start.
  bound_ = counted_ ? -1 : upper_;
}

// The bound is assigned after the count has been read and checked, so a failure leaves it at its
// former value and the call can be repeated later.
bool ZemItemHandler::setBound(ZemActor& actor, ZemDcRawGroup& container) {
  try {
    bound_ = getCardinalityRef(actor, container, *item_);
    return true;
  } catch (const VobErrorFull&) {
    return false;
  } catch (const ZemRawLightError&) {
    return false;
  }
}

bool ZemItemHandler::isFull() const {
  // While the count is unknown, the upper end of the range is the limit.
  return count_ == bound_ || (bound_ == -1 && count_ == upper_);
}

ZemDcRef<ZemDcRawField> ZemItemHandler::getCurrentField() const {
  // A single item has no array around it. For an array, the accepted count is also the index of
  // the next element to fill.
  if (upper_ <= 1) return field_;
  const ZemDcRef<ZemDcRawArray> array = zemAsArray(field_);
  if (!array) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return array->getRawAt(static_cast<uint32_t>(count_));
}

// Cuts an array back to its accepted occurrences. A single field is cleared whether or not it was
// accepted, so this must not be called once its value is to be kept.
void ZemItemHandler::undo() const {
  if (upper_ > 1) {
    const ZemDcRef<ZemDcRawArray> array = zemAsArray(field_);
    if (!array) zemThrowCheck("rc.isOk()", __LINE__, kFile);
    array->setLen(static_cast<uint32_t>(count_));
  } else {
    field_->setNothing();
  }
}

std::string ZemItemHandler::getItemName() const {
  return VobUniString(item_->itemName()).toString();
}

std::string ZemItemHandler::getCurrentFieldName() const { return zemFieldName(*getCurrentField()); }

std::list<ZemItemHandler> createItemHandlers(ZemDcRawGroup& container) {
  std::list<ZemItemHandler> handlers;
  const uint32_t n = container.getNumOfFields(0);
  for (uint32_t i = 0; i < n; ++i) handlers.emplace_back(container.getRawFieldAt(i));
  return handlers;
}
