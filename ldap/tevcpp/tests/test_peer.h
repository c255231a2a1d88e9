// Reaches the members the value classes keep for the library.
#pragma once

#include <cstdint>

#include "tevcpp/dconnection.h"

// Plain forwards without checks of their own: the object that a call goes through must not be
// null.
struct TevcppTestPeer {
  static int32_t attrcmp(const Attribute* a, const Attribute* b, bool ascending) {
    return a->attrcmp(b, ascending);
  }
  // whenEqual is fixed to false, so two entries that tie are reported as not greater.
  static bool isGreaterForSort(EntryComparator* comparator, DEntry* a, DEntry* b) {
    return comparator->isGreater(a, b, false);
  }
  static void setType(Results* results, int type) { results->setType(type); }
  static void setException(Results* results, DException* error) { results->setException(error); }
  // The cast picks the overload and with it the type tag: DLIST_LONG for long and DLIST_INT for
  // int, with the same number in both.
  static bool addValue(Attribute* attribute, int32_t number, bool asLong) {
    return asLong ? attribute->addValue(static_cast<long>(number))
                  : attribute->addValue(static_cast<int>(number));
  }
  static const char* secondary(const DException* error) { return error->getInfoSMsg(); }
  static bool addEntry(SearchResults* results, DEntry* entry) { return results->addEntry(entry); }
  static bool addException(SearchResults* results, DException* error) {
    return results->addException(error);
  }
};
