/*
 * Keeps the outcome of a search as one list in which entries and exceptions are mixed, told apart
 * by item type. The first add creates the list if none was set. The two ways of walking it, by
 * entry with first and next or by element with firstElement and nextElement, share the list's
 * single cursor, so a step in one also moves the other. Sorting exchanges data between entry items
 * and leaves exceptions at their positions.
 */
#include "tevcpp/search_results.h"

#include "tevcpp/comparator.h"
#include "tevcpp/dexception.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "values/dump_text.h"
#include "values/tevcpp_objects.h"

namespace {

bool isEntry(const DListItem* item) { return item != nullptr && item->getType() == DLIST_ENTRY; }

DElement* elementOf(DListItem* item) {
  return item ? static_cast<DElement*>(item->getPointer()) : nullptr;
}

// The first entry item from item on (item included).
DListItem* entryFrom(DListItem* item) {
  while (item != nullptr && !isEntry(item)) item = item->getNextItem();
  return item;
}

}  // namespace

SearchResults::~SearchResults() { TevcppObjects::destroy(values); }

bool SearchResults::setValues(DList* list) {
  if (list != values) TevcppObjects::destroy(values);
  values = list;
  return true;
}

bool SearchResults::addEntry(DEntry* entry) {
  if (values == nullptr) values = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  return values->append(entry, DLIST_ENTRY);
}

bool SearchResults::addException(DException* error) {
  if (values == nullptr) values = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  return values->append(error, DLIST_EXCEPTION);
}

int SearchResults::size() const { return values ? values->size() : 0; }

void SearchResults::resetToBegin() {
  if (values) values->resetToBegin();
}

void SearchResults::resetToEnd() {
  if (values) values->resetToEnd();
}

// Null means that no entry was found, which is also the case for a list holding nothing but
// exceptions.
DEntry* SearchResults::first() {
  if (values == nullptr) return nullptr;
  DListItem* item = values->getFirstItem();
  while (item != nullptr && !isEntry(item)) item = values->getNextItem();
  return item ? static_cast<DEntry*>(item->getPointer()) : nullptr;
}

DEntry* SearchResults::next() {
  if (values == nullptr) return nullptr;
  DListItem* item = values->getNextItem();
  while (item != nullptr && !isEntry(item)) item = values->getNextItem();
  return item ? static_cast<DEntry*>(item->getPointer()) : nullptr;
}

DElement* SearchResults::firstElement() {
  return values ? elementOf(values->getFirstItem()) : nullptr;
}

DElement* SearchResults::nextElement() {
  return values ? elementOf(values->getNextItem()) : nullptr;
}

// Counts any kind of item: with the cursor on the last entry and an exception behind it, this is
// true although next returns null.
bool SearchResults::hasMoreElements() {
  return values != nullptr && values->getCursor() != nullptr &&
         values->getCursor()->getNextItem() != nullptr;
}

// A bubble sort over the entries. Each pass ends at the last exchange of the one before, since the
// pairs from there on are in order. B, C, A becomes B, A, C with limit 1, then A, B, C with limit
// 0, and the third pass compares nothing and returns.
void SearchResults::sort(EntryComparator* comparator) {
  if (comparator == nullptr || values == nullptr || values->size() < 2) return;
  int limit = -1;  // no limit on the first pass
  for (;;) {
    int lastExchange = -1;
    int pair = 0;
    DListItem* earlier = entryFrom(values->getFirstItem());
    DListItem* later = earlier ? entryFrom(earlier->getNextItem()) : nullptr;
    while (later != nullptr && (limit < 0 || pair < limit)) {
      auto* a = static_cast<DEntry*>(earlier->getPointer());
      auto* b = static_cast<DEntry*>(later->getPointer());
      // Equal entries have to give false here, or they would lose their original order.
      if (comparator->isGreater(a, b, false)) {
        earlier->switchData(later);
        lastExchange = pair;
      }
      ++pair;
      earlier = later;
      later = entryFrom(later->getNextItem());
      // The cursor moves along with the pass, so a walk begun before the sort has to be restarted
      // after it.
      values->cursor = earlier;
    }
    if (lastExchange < 0) return;
    limit = lastExchange;
  }
}

// The item itself stays in the list with type DLIST_NONE: size does not drop, and first and next
// pass over it from then on.
DElement* SearchResults::detachFirstElement() {
  if (values == nullptr) return nullptr;
  DListItem* item = values->getFirstItem();
  if (item == nullptr) return nullptr;
  DElement* element = elementOf(item);
  item->setType(DLIST_NONE);
  return element;
}

std::string SearchResults::dumpText(int indent, bool compact) const {
  return dump::header(indent, "SearchResults") +
         dump::values(indent, compact, values != nullptr,
                      [this](int at, bool form) { return values->dumpText(at, form); }) +
         dump::footer(indent);
}

char* SearchResults::ToString() const { return dump::toText(dumpText(0, true)); }
