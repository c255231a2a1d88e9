// Storing, finding and changing the elements of an attribute list.
#include <cstdio>
#include <new>

#include "pylldci/entry_model/pyl_attrib_list.h"

// A new element with copies of both texts, or null.
static pylAttribListEntry* makeEntry(const char* name, const char* value) {
  // Null is refused for either text, so a list element made here has both.
  if (!name || !value) return nullptr;
  auto* created = new (std::nothrow) pylAttribListEntry(name, value);
  // The element can be allocated while copying one of its texts fails, so both copies are checked
  // before anyone sees it.
  if (created && (!created->attribute() || !created->value())) {
    delete created;
    return nullptr;
  }
  return created;
}

pylAttribList::pylAttribList(const pylAttribList& other) { copy(other); }

pylAttribList::~pylAttribList() { list_Free(); }

pylAttribList& pylAttribList::operator=(const pylAttribList& other) {
  // Without this test, assigning a list to itself would free the elements it is about to copy.
  if (&other != this) {
    list_Free();
    copy(other);
  }
  return *this;
}

void pylAttribList::copy(const pylAttribList& other) {
  for (const pylAttribListEntry* e = other.head_; e; e = e->next()) {
    if (pylAttribListEntry* duplicate = makeEntry(e->attribute(), e->value())) {
      // A new element does not take over the known mark, so it is carried across by hand.
      if (e->isKnown()) duplicate->setKnown();
      link(duplicate, tail_);
    }
  }
}

void pylAttribList::list_Free() {
  while (head_) {
    pylAttribListEntry* next = head_->next();
    delete head_;
    head_ = next;
  }
  tail_ = nullptr;
  ++changes_;
}

int pylAttribList::countEntries() const {
  int n = 0;
  for (const pylAttribListEntry* e = head_; e; e = e->next()) ++n;
  return n;
}

// Links a new element behind after (at the front for null) and owns it.
pylAttribListEntry* pylAttribList::link(pylAttribListEntry* entry, pylAttribListEntry* after) {
  // The successor is read before any pointer changes. Linking X behind A in A, B gives A, X, B;
  // with null for after, the old head becomes the successor.
  pylAttribListEntry* next = after ? after->next() : head_;
  entry->setPrevious(after);
  entry->setNext(next);
  if (after)
    after->setNext(entry);
  else
    head_ = entry;
  if (next)
    next->setPrevious(entry);
  else
    tail_ = entry;
  ++changes_;
  return entry;
}

pylAttribListEntry* pylAttribList::store(const char* name, const char* value) {
  pylAttribListEntry* created = makeEntry(name, value);
  // On an empty list tail_ is null, so the element goes in at the front and becomes both head and
  // tail.
  return created ? link(created, tail_) : nullptr;
}

pylAttribListEntry* pylAttribList::insertAfter(pylAttribListEntry* entry, const char* name,
                                               const char* value) {
  if (!entry) return nullptr;
  pylAttribListEntry* created = makeEntry(name, value);
  return created ? link(created, entry) : nullptr;
}

bool pylAttribList::update(pylAttribListEntry* entry, const char* value) {
  if (!entry || !value) return false;
  // The element's own text passed back in is already in place, so this succeeds without counting a
  // change.
  if (value == entry->value()) return true;
  // Copying before the old text is released keeps the old value when memory runs out, and lets
  // value point into the middle of that old text.
  pylOwnedText copied = pylCopyText(value);
  if (!copied) return false;
  entry->value_ = std::move(copied);
  ++changes_;
  return true;
}

// The entry must be an element of this list, because head_ and tail_ are adjusted from its
// neighbours alone. The pointer is dead afterwards, so a caller walking the list must fetch next()
// first.
bool pylAttribList::remove(pylAttribListEntry* entry) {
  if (!entry) return false;
  pylAttribListEntry* previous = entry->previous();
  pylAttribListEntry* next = entry->next();
  if (previous)
    previous->setNext(next);
  else
    head_ = next;
  if (next)
    next->setPrevious(previous);
  else
    tail_ = previous;
  delete entry;
  ++changes_;
  return true;
}

// The index counts only elements with this name, from 0, since it is lowered only on a match. In
// cn, sn, cn the call find("CN", 1) returns the third element.
pylAttribListEntry* pylAttribList::find(const char* name, int index) const {
  if (!name || index < 0) return nullptr;
  for (pylAttribListEntry* e = head_; e; e = e->next())
    if (pylTextEqualNoCase(e->attribute(), name) && index-- == 0) return e;
  return nullptr;
}

int pylAttribList::count(const char* name) const {
  if (!name) return 0;
  int n = 0;
  for (const pylAttribListEntry* e = head_; e; e = e->next())
    if (pylTextEqualNoCase(e->attribute(), name)) ++n;
  return n;
}

int pylAttribList::numUnknowns() const {
  int n = 0;
  for (const pylAttribListEntry* e = head_; e; e = e->next())
    if (!e->isKnown()) ++n;
  return n;
}

void pylAttribList::Display() const {
  for (const pylAttribListEntry* e = head_; e; e = e->next())
    std::printf("\n      Attribute Name: %s,\n      Attribute Value: %s\n", e->attribute(),
                pylIsSecretAttribute(e->attribute()) ? PYL_MASKED_VALUE : e->value());
}
