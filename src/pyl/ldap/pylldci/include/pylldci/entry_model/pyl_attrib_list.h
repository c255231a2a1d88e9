// The attributes of one directory entry: an ordered, doubly linked list of
// name and value pairs, one element per value, each with a known mark.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "pylldci/entry_model/pyl_text_match.h"
#include "pylldci_export.h"

// An owned C text, freed with free().
struct pylFreeText {
  void operator()(char* p) const { std::free(p); }
};
using pylOwnedText = std::unique_ptr<char, pylFreeText>;

// Copy of a text with strdup; null for a null text or when memory runs out.
PYLLDCI_EXPORT pylOwnedText pylCopyText(const char* text);

class FFAttribute;

// One element: attribute name and value (owned copies), the known mark and
// the links, which only pylAttribList changes.
class PYLLDCI_EXPORT pylAttribListEntry {
 public:
  pylAttribListEntry() = default;
  pylAttribListEntry(const char* name, const char* value);
  // Copies of a flat-file store attribute's name and value.
  explicit pylAttribListEntry(const FFAttribute& attribute);
  // Copies name, value and known mark; no links.
  pylAttribListEntry(const pylAttribListEntry& other);
  pylAttribListEntry& operator=(const pylAttribListEntry& other);

  const char* attribute() const { return name_.get(); }
  const char* value() const { return value_.get(); }
  bool isKnown() const { return known_; }
  void setKnown() { known_ = true; }
  pylAttribListEntry* next() { return next_; }
  const pylAttribListEntry* next() const { return next_; }
  pylAttribListEntry* previous() { return previous_; }
  const pylAttribListEntry* previous() const { return previous_; }
  // Names equal ignoring case, values byte for byte.
  bool operator==(const pylAttribListEntry* other) const;

 private:
  friend class pylAttribList;
  void setNext(pylAttribListEntry* e) { next_ = e; }
  void setPrevious(pylAttribListEntry* e) { previous_ = e; }

  pylOwnedText name_;
  pylOwnedText value_;
  bool known_ = false;
  pylAttribListEntry* next_ = nullptr;
  pylAttribListEntry* previous_ = nullptr;
};

class PYLLDCI_EXPORT pylAttribList {
 public:
  pylAttribList() = default;
  pylAttribList(const pylAttribList& other);  // deep copy
  ~pylAttribList();
  pylAttribList& operator=(const pylAttribList& other);

  // Appends the attributes of a flat-file store chain (anything with
  // getName, getValue and getNext): the first always, later ones unless
  // named "dn" or ">p", which the store keeps for the DN and parent DN.
  template <class FlatFileAttribute>
  void appendFlatFileChain(const FlatFileAttribute* first);

  bool isNULL() const { return head_ == nullptr; }
  int countEntries() const;

  // New unknown element with copies of both texts at the end; null (nothing
  // added) for a null text or when memory runs out.
  pylAttribListEntry* store(const char* name, const char* value);
  // New unknown element right behind entry; null for a null argument.
  pylAttribListEntry* insertAfter(pylAttribListEntry* entry, const char* name, const char* value);
  // Replaces the entry's value with a copy of value.
  bool update(pylAttribListEntry* entry, const char* value);
  // Unlinks and destroys an element of this list.
  bool remove(pylAttribListEntry* entry);
  // The index-th element (from 0) whose name equals name ignoring case.
  pylAttribListEntry* find(const char* name, int index) const;
  int count(const char* name) const;
  int numUnknowns() const;
  pylAttribListEntry* head() const { return head_; }
  pylAttribListEntry* tail() const { return tail_; }

  // Sort the values of one name (case-insensitive text order, or as
  // unsigned decimal numbers). Only the elements of that name change; false
  // when it has fewer than two values or, numerically, a value that does
  // not begin with a digit (then nothing changes).
  bool sortSome(const char* name);
  bool sortSomeNumerically(const char* name);

  // Writes every element to the standard output; secret values masked.
  void Display() const;

  // Grows with every change of the list, its order or a value: lets holders
  // of derived data tell whether it is still current.
  uint64_t changeCount() const { return changes_; }

 private:
  template <class Less>
  bool sortValues(const char* name, Less less);
  void copy(const pylAttribList& other);
  void list_Free();
  pylAttribListEntry* link(pylAttribListEntry* entry, pylAttribListEntry* after);

  pylAttribListEntry* head_ = nullptr;
  pylAttribListEntry* tail_ = nullptr;
  uint64_t changes_ = 0;
};

template <class FlatFileAttribute>
void pylAttribList::appendFlatFileChain(const FlatFileAttribute* first) {
  for (const FlatFileAttribute* a = first; a; a = a->getNext()) {
    const char* name = a->getName();
    if (a != first && (pylTextEqualNoCase(name, "dn") || pylTextEqualNoCase(name, ">p"))) continue;
    store(name, a->getValue());
  }
}
