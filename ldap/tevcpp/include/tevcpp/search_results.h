// What a search gives back: entries in server order, with the errors met
// on the way, walked with a cursor.
#pragma once

#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

class DElement;
class DEntry;
class DException;
class DList;
class DListItem;
class EntryComparator;

class TEVCPP_EXPORT SearchResults {
 public:
  // The first or next entry, passing over errors; null at the end.
  DEntry* first();
  DEntry* next();
  // The first or next element of either kind; null at the end.
  DElement* firstElement();
  DElement* nextElement();
  // Whether an element follows the cursor; the cursor stays.
  bool hasMoreElements();
  // A stable sort of the entries; errors keep their places. Call first or
  // firstElement before walking again.
  void sort(EntryComparator* comparator);
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  SearchResults() = default;
  ~SearchResults();
  SearchResults(const SearchResults&) = delete;
  SearchResults& operator=(const SearchResults&) = delete;

  bool addEntry(DEntry* entry);
  bool addException(DException* error);
  int size() const;
  void resetToBegin();
  void resetToEnd();
  DList* getValues() const { return values; }
  bool setValues(DList* list);
  // Takes the first element out of the set: its ownership passes to the
  // caller.
  DElement* detachFirstElement();

  DList* values = nullptr;
};
