// One element of an attribute list.
#include <cstdlib>
#include <cstring>

#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/flat_file/ff_object.h"

// Gives each list element its own copies of name and value, so an element never depends on the
// lifetime of the texts it was made from. Construction, copying and assignment all go through
// pylCopyText, which yields null for null input or failed allocation.
pylOwnedText pylCopyText(const char* text) { return pylOwnedText(text ? strdup(text) : nullptr); }

pylAttribListEntry::pylAttribListEntry(const char* name, const char* value)
    : name_(pylCopyText(name)), value_(pylCopyText(value)) {}

pylAttribListEntry::pylAttribListEntry(const FFAttribute& attribute)
    : pylAttribListEntry(attribute.getName(), attribute.getValue()) {}

pylAttribListEntry::pylAttribListEntry(const pylAttribListEntry& other)
    : name_(pylCopyText(other.attribute())),
      value_(pylCopyText(other.value())),
      known_(other.known_) {}

pylAttribListEntry& pylAttribListEntry::operator=(const pylAttribListEntry& other) {
  if (&other != this) {
    name_ = pylCopyText(other.attribute());
    value_ = pylCopyText(other.value());
    known_ = other.known_;
  }
  // Links describe a place in a list and are not copied; they are cleared even on self-assignment.
  next_ = previous_ = nullptr;
  return *this;
}

bool pylAttribListEntry::operator==(const pylAttribListEntry* other) const {
  return other && pylTextEqualNoCase(attribute(), other->attribute()) && value() &&
         other->value() && std::strcmp(value(), other->value()) == 0;
}
