/*
 * Holds one value behind an untyped pointer, with a type constant that decides how it is freed,
 * converted and dumped. The item owns its value: replacing it or destroying the item releases the
 * old one through freeValue. The conversions build new text or binary objects and leave the stored
 * value unchanged. Type and pointer must therefore always match, since the casts here rely on the
 * type alone.
 */
#include <cinttypes>
#include <cstring>
#include <string>
#include <utility>

#include "tevcpp/attribute.h"
#include "tevcpp/dexception.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "tevcpp/modification.h"
#include "values/dump_text.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

namespace {

const char* typeName(int type) {
  switch (type) {
    case DLIST_BOOL:
      return "bool";
    case DLIST_INT:
      return "int";
    case DLIST_LONG:
      return "long";
    case DLIST_BINARY:
      return "binary";
    case DLIST_STRING:
      return "string";
    case DLIST_ATTRIBUTE:
      return "attribute";
    case DLIST_MODIFICATION:
      return "modification";
    case DLIST_ENTRY:
      return "entry";
    case DLIST_EXCEPTION:
      return "exception";
    case DLIST_ASYNVAL:
      return "asynval";
    default:
      return "none";
  }
}

// Relies on the numeric order of the constants. A new constant inside this range would count as an
// object, and dumpText would cast it to DException unless it got its own case there.
bool holdsObject(int type) { return type >= DLIST_ATTRIBUTE && type <= DLIST_EXCEPTION; }

int32_t numberOf(const void* value) {
  int32_t number = 0;
  // Both INT and LONG are read as 32 bits; copying the bytes avoids any demand on the alignment of
  // value.
  std::memcpy(&number, value, sizeof number);
  return number;
}

// The text of a binary value, or the reason it has none.
std::string binaryText(const Dbinary* binary) {
  if (binary == nullptr || binary->data == nullptr) return "NULL";
  // Even one closing zero byte gives the refusal text here, whereas stringValue accepts it. Zero
  // length yields empty text.
  if (std::memchr(binary->data, '\0', binary->length) != nullptr)
    return "binary type can not be converted to string";
  return std::string(binary->data, binary->length);
}

}  // namespace

DListItem::~DListItem() { freeValue(); }

void DListItem::setValue(void* newValue) {
  // The type stays as it was, so newValue must be of that type. It must also differ from the
  // pointer held now, which is freed first.
  freeValue();
  value = newValue;
}

void DListItem::setItem(void* newValue, int newType) {
  // Must run before type changes, because the old type selects how the old value is released.
  freeValue();
  value = newValue;
  type = newType;
}

void DListItem::freeValue() {
  void* old = value;
  // Cleared before the release, so the item does not point to a value being destroyed.
  value = nullptr;
  if (old == nullptr) return;
  switch (type) {
    case DLIST_BINARY:
      freeBinary(static_cast<Dbinary*>(old));
      break;
    case DLIST_ATTRIBUTE:
      TevcppObjects::destroy(static_cast<Attribute*>(old));
      break;
    case DLIST_MODIFICATION:
      TevcppObjects::destroy(static_cast<Modification*>(old));
      break;
    case DLIST_ENTRY:
      TevcppObjects::destroy(static_cast<DEntry*>(old));
      break;
    case DLIST_EXCEPTION:
      TevcppObjects::destroy(static_cast<DException*>(old));
      break;
    // A value of type NONE is left alone; the item does not free it.
    case DLIST_NONE:
      break;
    default:
      freeTagged(old);
      break;
  }
}

char* DListItem::stringValue() const {
  if (value == nullptr) return nullptr;
  switch (type) {
    case DLIST_INT:
    case DLIST_LONG:
      return strdupTagged(std::to_string(numberOf(value)).c_str());
    case DLIST_STRING:
      return strdupTagged(static_cast<const char*>(value));
    case DLIST_BINARY: {
      const auto* binary = static_cast<const Dbinary*>(value);
      // Ruling out length 0 here also keeps the unsigned length - 1 below from wrapping around.
      if (binary->data == nullptr || binary->length == 0) return nullptr;
      // Only the last byte may be zero, and it is then dropped: the bytes a, b, 0 give "ab", while
      // a, 0, b give null.
      if (std::memchr(binary->data, '\0', binary->length - 1) != nullptr) return nullptr;
      const bool terminated = binary->data[binary->length - 1] == '\0';
      return strdupTagged(binary->data, binary->length - (terminated ? 1 : 0));
    }
    default:
      return nullptr;
  }
}

Dbinary* DListItem::binaryValue() const {
  if (value == nullptr) return nullptr;
  switch (type) {
    case DLIST_BINARY: {
      const auto* binary = static_cast<const Dbinary*>(value);
      // A binary without data is copied with length 0, whatever length it states.
      return makeBinary(binary->data, binary->data == nullptr ? 0 : binary->length);
    }
    case DLIST_INT:
    case DLIST_LONG:
    case DLIST_STRING: {
      char* text = stringValue();
      auto* binary = static_cast<Dbinary*>(allocShared(sizeof(Dbinary)));
      // The length leaves out the terminator: the number 42 becomes the two bytes "42".
      binary->length = static_cast<uint32_t>(std::strlen(text));
      // The new text is handed over without another copy, so it now belongs to the binary.
      binary->data = text;
      return binary;
    }
    default:
      return nullptr;
  }
}

void DListItem::switchData(DListItem* other) {
  // Type and value move as a pair so that each value is still freed by its own type. The list
  // links stay put, so the items keep their places.
  std::swap(type, other->type);
  std::swap(value, other->value);
}

std::string DListItem::dumpText(int indent, bool compact) const {
  std::string valueText;
  if (value == nullptr) {
    valueText = "NULL";
  } else if (holdsObject(type)) {
    // In the compact form the object stands in for the item, so it takes the item's indent;
    // otherwise it sits under "value", two levels deeper.
    const int objectIndent = compact ? indent : indent + 4;
    std::string object;
    switch (type) {
      case DLIST_ATTRIBUTE:
        object = static_cast<const Attribute*>(value)->dumpText(objectIndent, compact);
        break;
      case DLIST_MODIFICATION:
        object = static_cast<const Modification*>(value)->dumpText(objectIndent, compact);
        break;
      case DLIST_ENTRY:
        object = static_cast<const DEntry*>(value)->dumpText(objectIndent, compact);
        break;
      default:
        object = static_cast<const DException*>(value)->dumpText(objectIndent, compact);
        break;
    }
    if (compact) return object;
    return dump::header(indent, "DListItem") + dump::field(indent + 2, "type", typeName(type)) +
           dump::nested(indent + 2, "value", &object) + dump::footer(indent);
  } else {
    switch (type) {
      case DLIST_BOOL:
        valueText = *static_cast<const unsigned char*>(value) ? "TRUE" : "FALSE";
        break;
      case DLIST_INT:
      case DLIST_LONG:
        valueText = std::to_string(numberOf(value));
        // This puts the closing bracket on a line of its own: 5 at indent 0 gives "<int, 5", then
        // ">" on the next line.
        if (compact) valueText += "\n";
        break;
      case DLIST_BINARY:
        valueText = binaryText(static_cast<const Dbinary*>(value));
        break;
      case DLIST_STRING:
        valueText = static_cast<const char*>(value);
        break;
      default:
        // A type without a text form shows NULL even though its value is set.
        valueText = "NULL";
        break;
    }
  }
  if (compact) return dump::compactItem(indent, typeName(type), valueText);
  return dump::header(indent, "DListItem") + dump::field(indent + 2, "type", typeName(type)) +
         dump::field(indent + 2, "value", std::string_view(valueText)) + dump::footer(indent);
}

char* DListItem::ToString() const { return dump::toText(dumpText(0, true)); }
