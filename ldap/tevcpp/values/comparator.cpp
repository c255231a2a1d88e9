/*
 * Decides which of two entries sorts after the other. isGreater picks the key from attrName: null
 * means the attributes in attrList, an empty string means the DN, and any other text names a
 * single attribute. A direction flag, from orderList or the general order, turns the answer round
 * for descending sorts. The comparator owns both lists, and the n-th flag belongs to the n-th
 * name.
 */
#include "tevcpp/comparator.h"

#include "oslayer/ascii_text.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "values/dump_text.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

CompareAttrNames::CompareAttrNames(DList* names, DList* orders, DException** error)
    : attrList(names), orderList(orders) {
  // The slot is cleared first, so an error found in it afterwards comes from this constructor.
  // Lists of unequal size are reported but still kept, and the destructor releases them.
  const ErrorSlot slot(error);
  slot.clear();
  if (names != nullptr && orders != nullptr && names->size() != orders->size())
    slot.fail(msg::kCanNotConstructComparator, DEXC_COMPARATOR, msg::kDifferentSizeLists);
}

CompareAttrNames::~CompareAttrNames() {
  TevcppObjects::destroy(attrList);
  TevcppObjects::destroy(orderList);
}

bool CompareAttrNames::setAttrList(DList* list) {
  // Setting the list already held must not destroy it, or the pointer stored next would dangle.
  if (list != attrList) TevcppObjects::destroy(attrList);
  attrList = list;
  return true;
}

bool CompareAttrNames::setOrderList(DList* list) {
  if (list != orderList) TevcppObjects::destroy(orderList);
  orderList = list;
  return true;
}

namespace {

// A flag is a single byte behind an untyped pointer. A null value falls back to the given
// direction.
bool flagValue(const void* value, bool fallback) {
  return value == nullptr ? fallback : *static_cast<const unsigned char*>(value) != 0;
}

// Which of two present/absent sides wins: the present one is greater when
// ascending.
bool presenceOrder(bool aPresent, bool ascending) { return aPresent ? ascending : !ascending; }

}  // namespace

// The direction used when one entry is null and no attribute can be compared. The first flag of
// the list counts only when attrName is null, because only then does the list steer the sort.
bool CompareAttrNames::firstFlag() const {
  if (attrName == nullptr && orderList != nullptr && orderList->size() > 0)
    return flagValue(orderList->getFirst(), order);
  return order;
}

// -1, 0 or 1 by the attribute, or 2 / -2 when only a or only b has it, or 3
// when neither has.
int CompareAttrNames::compareByAttribute(DEntry* a, DEntry* b, const char* name,
                                         bool ascending) const {
  Attribute* first = a->getAttribute(name);
  Attribute* second = b->getAttribute(name);
  if (first == nullptr && second == nullptr) return 3;
  if (first == nullptr || second == nullptr) return first != nullptr ? 2 : -2;
  // The result is already turned round for a descending sort, so callers must not negate it again.
  return first->attrcmp(second, ascending);
}

// Goes down the names until one tells the entries apart. With names sn and cn, two entries that
// share the sn Smith are decided by cn. whenEqual is returned only when no name decides.
bool CompareAttrNames::listIsGreater(DEntry* a, DEntry* b, bool whenEqual) const {
  if (attrList == nullptr) return whenEqual;
  const DListItem* flagItem = orderList ? orderList->getFirstItem() : nullptr;
  // Steps from item to item and not through the list's cursor.
  for (const DListItem* item = attrList->getFirstItem(); item != nullptr;
       item = item->getNextItem()) {
    // When the flags run out before the names, the remaining names use the general order.
    const bool flag = flagItem ? flagValue(flagItem->getPointer(), order) : order;
    // Moves on before the null check below, so a skipped name still uses up its flag and later
    // pairs stay aligned.
    if (flagItem) flagItem = flagItem->getNextItem();
    const char* name = static_cast<const char*>(item->getPointer());
    if (name == nullptr) continue;
    const int c = compareByAttribute(a, b, name, flag);
    if (c == 3 || c == 0) continue;
    // An entry that has the attribute counts as greater when ascending, so entries without it come
    // first; descending turns this round.
    if (c == 2 || c == -2) return presenceOrder(c == 2, flag);
    return c > 0;
  }
  return whenEqual;
}

bool CompareAttrNames::isGreater(DEntry* a, DEntry* b, bool whenEqual) {
  if (a == nullptr && b == nullptr) return whenEqual;
  // A null entry is treated like a missing attribute: ascending, the entry that exists is the
  // greater one.
  if (a == nullptr || b == nullptr) return presenceOrder(a != nullptr, firstFlag());
  if (attrName == nullptr) return listIsGreater(a, b, whenEqual);
  if (*attrName != '\0') {
    const int c = compareByAttribute(a, b, attrName, order);
    if (c == 3) return whenEqual;
    if (c == 2 || c == -2) return presenceOrder(c == 2, order);
    return c > 0;
  }
  // The names are normalized first, so "cn = a , o = x" and "cn=a,o=x" compare as equal. Both
  // results are new blocks and are freed before returning.
  char* first = normalizeDn(a->getDN());
  char* second = normalizeDn(b->getDN());
  int c = osl::asciiCaseCompare(first ? first : "", second ? second : "");
  freeTagged(first);
  freeTagged(second);
  // This comparison knows nothing of direction, unlike attrcmp, so a descending order is applied
  // here.
  if (!order) c = -c;
  return c > 0;
}

std::string CompareAttrNames::dumpText(int indent, bool compact) const {
  const std::string names = attrList ? attrList->dumpText(indent + 4, compact) : std::string();
  const std::string orders = orderList ? orderList->dumpText(indent + 4, compact) : std::string();
  // The address of the text is passed only when the list exists, so a missing list differs from
  // one that prints as nothing.
  return dump::header(indent, "CompareAttrNames") + dump::field(indent + 2, "attr_name", attrName) +
         dump::nested(indent + 2, "attr_list", attrList ? &names : nullptr) +
         dump::nested(indent + 2, "order_list", orderList ? &orders : nullptr) +
         dump::flag(indent + 2, "order", order) + dump::footer(indent);
}

char* CompareAttrNames::ToString() const { return dump::toText(dumpText(0, true)); }
