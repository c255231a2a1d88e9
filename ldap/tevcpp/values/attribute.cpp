/*
 * Keeps an attribute's name and typed values, and compares, copies, converts and prints them. The
 * values sit in one DList, made when the first value is added, and the type tag on each decides
 * how it is matched and ordered. Searches and conversions walk that list with its own cursor, so
 * even const methods move the position that getValue, getNextValue and getPreviousValue work from.
 * A successful hasValue leaves the cursor on its match, which the removeValue overloads rely on.
 * The attribute owns its name, values and berValues and releases them in its destructor.
 */
#include "tevcpp/attribute.h"

#include <lber.h>

#include <cstring>
#include <string>

#include "oslayer/ascii_text.h"
#include "values/dump_text.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"
#include "values/value_copy.h"

namespace {

bool isNumberType(int type) { return type == DLIST_INT || type == DLIST_LONG; }

// Both number types are stored as four bytes behind an untyped pointer; memcpy reads them without
// assuming alignment.
int32_t numberAt(const void* value) {
  int32_t number = 0;
  std::memcpy(&number, value, sizeof number);
  return number;
}

// Takes a long long because the difference of two 32-bit numbers may not fit in 32 bits:
// 2147483647 minus -1 is 2147483648.
int sign(long long difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// A value seen as bytes for the byte comparisons.
struct Bytes {
  const void* data;
  std::size_t length;
};

// Anything but DLIST_BINARY is read as zero-terminated text, so callers must have ruled out
// numbers and flags. The terminator is not part of the length.
Bytes bytesOf(int type, const void* value) {
  if (type == DLIST_BINARY) {
    const auto* binary = static_cast<const Dbinary*>(value);
    return {binary->data, binary->length};
  }
  const char* text = static_cast<const char*>(value);
  return {text, std::strlen(text)};
}

// The types must be the same, not just the numbers: 5 stored as DLIST_LONG does not match 5 asked
// for as DLIST_INT. Text matches without regard to ASCII case, binary data byte for byte, and
// types without a case below never match.
bool valueEquals(const DListItem& item, int type, const void* wanted) {
  const void* value = item.getPointer();
  if (value == nullptr || item.getType() != type) return false;
  switch (type) {
    case DLIST_INT:
    case DLIST_LONG:
      return numberAt(value) == numberAt(wanted);
    case DLIST_BINARY: {
      const auto* have = static_cast<const Dbinary*>(value);
      const auto* want = static_cast<const Dbinary*>(wanted);
      return have->length == want->length &&
             (have->length == 0 || std::memcmp(have->data, want->data, have->length) == 0);
    }
    case DLIST_STRING:
      return osl::asciiCaseCompare(static_cast<const char*>(value),
                                   static_cast<const char*>(wanted)) == 0;
    default:
      return false;
  }
}

// Compares two first values by their item types; 0 for types that do not
// compare.
int compareValues(int typeA, const void* a, int typeB, const void* b) {
  const bool textA = typeA == DLIST_STRING, textB = typeB == DLIST_STRING;
  const bool binA = typeA == DLIST_BINARY, binB = typeB == DLIST_BINARY;
  if (isNumberType(typeA) && isNumberType(typeB))
    return sign(static_cast<long long>(numberAt(a)) - numberAt(b));
  // A number meets text or bytes as its decimal text, so 10 against "9" is less because '1' comes
  // before '9', though 10 against the number 9 is greater.
  if (isNumberType(typeA) || isNumberType(typeB)) {
    const bool numberFirst = isNumberType(typeA);
    const std::string number = std::to_string(numberAt(numberFirst ? a : b));
    const int otherType = numberFirst ? typeB : typeA;
    const void* other = numberFirst ? b : a;
    int result = 0;
    if (otherType == DLIST_STRING) {
      result = sign(osl::asciiCaseCompare(number.c_str(), static_cast<const char*>(other)));
    } else if (otherType == DLIST_BINARY) {
      const Bytes bytes = bytesOf(DLIST_BINARY, other);
      result = compareBinary(number.data(), number.size(), bytes.data, bytes.length);
    } else {
      return 0;
    }
    // The comparison above has the number on the left. When the number was b, the sign is turned
    // back: for "9" against 10 it found -1, and the result is 1.
    return numberFirst ? result : -result;
  }
  if ((binA || textA) && (binB || textB)) {
    if (textA && textB)
      return sign(osl::asciiCaseCompare(static_cast<const char*>(a), static_cast<const char*>(b)));
    // With binary on either side the bytes decide and case counts: the text "a" is greater than
    // the binary "A", 97 against 65, while two texts would be equal.
    const Bytes first = bytesOf(typeA, a), second = bytesOf(typeB, b);
    return compareBinary(first.data, first.length, second.data, second.length);
  }
  return 0;
}

}  // namespace

Attribute::Attribute(const char* attributeName) : name(strdupTagged(attributeName)) {}

// The given block itself goes into the list, whereas addValue(const Dbinary*) stores a copy.
Attribute::Attribute(const char* attributeName, Dbinary* binary)
    : name(strdupTagged(attributeName)) {
  addValueItem(binary, DLIST_BINARY);
}

Attribute::Attribute(const char* attributeName, int number) : name(strdupTagged(attributeName)) {
  addValue(number);
}

Attribute::Attribute(const char* attributeName, long number) : name(strdupTagged(attributeName)) {
  addValue(number);
}

Attribute::Attribute(const char* attributeName, const char* text)
    : name(strdupTagged(attributeName)) {
  addValue(text);
}

// Each part goes back the way it was allocated: the name as a tagged block, the list through
// TevcppObjects, and the berval array through the LBER library.
Attribute::~Attribute() {
  freeTagged(name);
  TevcppObjects::destroy(values);
  if (berValues != nullptr) ber_bvecfree(berValues);
}

bool Attribute::setName(const char* attributeName) {
  freeTagged(name);
  name = strdupTagged(attributeName);
  return true;
}

bool Attribute::setValues(DList* list) {
  TevcppObjects::destroy(values);
  values = list;
  return true;
}

// Takes over the array and frees the previous one. Setting the same array again must not free it,
// or berValues would be left dangling.
bool Attribute::setBerVal(berval** array) {
  if (berValues != nullptr && berValues != array) ber_bvecfree(berValues);
  berValues = array;
  return true;
}

// Every added value passes through here. The list is created on first use, so a null values means
// that no list was ever needed, and the readers below treat it as empty.
bool Attribute::addValueItem(void* itemValue, int itemType) {
  if (values == nullptr) values = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  return values->append(itemValue, itemType);
}

// The length is passed as 0 when there is no data, so no bytes are read from a null pointer. A
// null binary still adds an item, one with a null value.
bool Attribute::addValue(const Dbinary* binary) {
  return addValueItem(
      binary == nullptr ? nullptr : makeBinary(binary->data, binary->data ? binary->length : 0),
      DLIST_BINARY);
}

bool Attribute::addValue(const char* text) {
  return addValueItem(strdupTagged(text), DLIST_STRING);
}
bool Attribute::addValue(int number) { return addValueItem(newNumber(number), DLIST_INT); }
// Only 32 bits are kept. removeValue(long) narrows its argument in the same way, so a number that
// was cut down here is still found there.
bool Attribute::addValue(long number) {
  return addValueItem(newNumber(static_cast<int32_t>(number)), DLIST_LONG);
}

int Attribute::size() const { return values == nullptr ? 0 : values->size(); }

namespace {

// A list of the values' forms made by convert, or null when none has one.
template <typename Convert>
DList* valueForms(DList* values, int formType, Convert convert) {
  if (values == nullptr) return nullptr;
  auto* forms = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  for (DListItem* item = values->getFirstItem(); item != nullptr; item = values->getNextItem()) {
    void* form = convert(*item);
    // Values without the wanted form are left out, so positions in the result need not match those
    // in the attribute: a text, a flag and a text give two strings.
    if (form != nullptr) forms->append(form, formType);
  }
  // An empty result is turned into null, so callers test for null and never receive a list without
  // items.
  if (forms->size() == 0) {
    TevcppObjects::destroy(forms);
    return nullptr;
  }
  return forms;
}

}  // namespace

DList* Attribute::getBinaryValues() const {
  return valueForms(values, DLIST_BINARY,
                    [](const DListItem& item) -> void* { return item.binaryValue(); });
}

DList* Attribute::getStringValues() const {
  return valueForms(values, DLIST_STRING,
                    [](const DListItem& item) -> void* { return item.stringValue(); });
}

// Matching values are copied because the caller releases the returned list by itself, apart from
// the attribute.
DList* Attribute::getValuesOfType(int itemType) const {
  return valueForms(values, itemType, [itemType](const DListItem& item) -> void* {
    return item.getType() == itemType ? copyItemValue(item, MEM_DEFAULT) : nullptr;
  });
}

// Stops at the first match with the list's cursor on it; a miss has walked the whole list. Either
// way an iteration in progress loses its place.
bool Attribute::hasValue(int itemType, const void* wanted) {
  if (values == nullptr || wanted == nullptr || itemType == DLIST_NONE) return false;
  for (DListItem* item = values->getFirstItem(); item != nullptr; item = values->getNextItem())
    if (valueEquals(*item, itemType, wanted)) return true;
  return false;
}

namespace {
// Removes the item under the cursor, so nothing may move the cursor between hasValue and this
// call. A true found also implies that values is not null. Only the first of several equal values
// goes.
bool removeMatch(DList* values, bool found) { return found && values->removeIt(); }
}  // namespace

bool Attribute::removeValue(const Dbinary* binary) {
  return removeMatch(values, hasValue(DLIST_BINARY, binary));
}
bool Attribute::removeValue(const char* text) {
  return removeMatch(values, hasValue(DLIST_STRING, text));
}
bool Attribute::removeValue(int number) {
  // hasValue reads the number through its address as four bytes, so it needs an int32_t variable
  // to point at.
  const int32_t wanted = number;
  return removeMatch(values, hasValue(DLIST_INT, &wanted));
}
bool Attribute::removeValue(long number) {
  const int32_t wanted = static_cast<int32_t>(number);
  return removeMatch(values, hasValue(DLIST_LONG, &wanted));
}

// True for an attribute without values, as no value breaks the rule.
bool Attribute::hasOnlyStringValues() const {
  if (values == nullptr) return true;
  for (DListItem* item = values->getFirstItem(); item != nullptr; item = values->getNextItem())
    if (item->getType() != DLIST_STRING) return false;
  return true;
}

// Orders by the first value alone: "a", "z" against "b" gives -1 ascending and 1 descending. When
// either side has no first value the result is 0, the same as for equal values.
int32_t Attribute::attrcmp(const Attribute* other, bool ascending) const {
  if (other == nullptr || values == nullptr || other->values == nullptr) return 0;
  DListItem* mine = values->getFirstItem();
  DListItem* theirs = other->values->getFirstItem();
  if (mine == nullptr || theirs == nullptr || mine->getPointer() == nullptr ||
      theirs->getPointer() == nullptr)
    return 0;
  const int result =
      compareValues(mine->getType(), mine->getPointer(), theirs->getType(), theirs->getPointer());
  return ascending ? result : -result;
}

// berValues is not carried over: each destructor frees its own array, so a shared pointer would be
// freed twice.
Attribute* Attribute::copy(Mem mem) const {
  auto* duplicate = TevcppObjects::makeTagged<Attribute>(mem);
  duplicate->name = copyText(name, mem);
  duplicate->values = copyValueList(values, mem);
  return duplicate;
}

// These calls all move or read the one cursor of the list, and give null when there is no list.
DListItem* Attribute::getFirstValueItem() { return values ? values->getFirstItem() : nullptr; }
DListItem* Attribute::getNextValueItem() { return values ? values->getNextItem() : nullptr; }
DListItem* Attribute::getPreviousValueItem() {
  return values ? values->getPreviousItem() : nullptr;
}
DListItem* Attribute::getLastValueItem() { return values ? values->getLastItem() : nullptr; }
void* Attribute::getValue() const { return values ? values->getValue() : nullptr; }
void* Attribute::getFirstValue() { return values ? values->getFirst() : nullptr; }
void* Attribute::getNextValue() { return values ? values->getNext() : nullptr; }
void* Attribute::getPreviousValue() { return values ? values->getPrevious() : nullptr; }
void* Attribute::getLastValue() { return values ? values->getLast() : nullptr; }
void Attribute::resetToBegin() {
  if (values) values->resetToBegin();
}
void Attribute::resetToEnd() {
  if (values) values->resetToEnd();
}

// The callback dereferences values, so the flag passed before it has to tell whether a list
// exists.
std::string Attribute::dumpText(int indent, bool compact) const {
  return dump::header(indent, "Attribute") + dump::field(indent + 2, "name", name) +
         dump::values(indent, compact, values != nullptr,
                      [this](int at, bool form) { return values->dumpText(at, form); }) +
         dump::footer(indent);
}

char* Attribute::ToString() const { return dump::toText(dumpText(0, true)); }
