// Multi-valued members and queue members of the typed entries.

#include <cstring>

#include "oslayer/ascii_text.h"
#include "pylldci/typed_entries/pyl_typed_entry.h"

int pylTypedEntryImpl::valueCount(uint32_t index) const {
  const char* name = rowName(index);
  return name ? attributes().count(name) : 0;
}

pylAttribListEntry* pylTypedEntryImpl::valueEntryAt(uint32_t index, int position) const {
  const char* name = rowName(index);
  return name && position >= 0 ? attributes().find(name, position) : nullptr;
}

const char* pylTypedEntryImpl::valueAt(uint32_t index, int position) const {
  const pylAttribListEntry* entry = valueEntryAt(index, position);
  return entry ? entry->value() : nullptr;
}

void pylTypedEntryImpl::sortValues(uint32_t index, bool numericOrder) {
  const char* name = rowName(index);
  if (!name) return;
  if (numericOrder)
    attributes().sortSomeNumerically(name);
  else
    attributes().sortSome(name);
}

bool pylTypedEntryImpl::addValue(uint32_t index, const char* value, bool numericOrder) {
  if (!value) return refuse();
  const char* name = rowName(index);
  if (!name) return false;
  pylAttribList& list = attributes();
  pylAttribListEntry* first = list.find(name, 0);
  pylAttribListEntry* added =
      first ? list.insertAfter(first, name, value) : list.store(name, value);
  if (!added) return false;
  added->setKnown();
  if (!first) return true;
  return numericOrder ? list.sortSomeNumerically(name) : list.sortSome(name);
}

bool pylTypedEntryImpl::removeValueBeginning(uint32_t index, const char* prefix) {
  if (!prefix) return refuse();
  const char* name = rowName(index);
  if (!name) return false;
  size_t length = std::strlen(prefix);
  for (int position = 0;; ++position) {
    pylAttribListEntry* entry = attributes().find(name, position);
    if (!entry) return false;
    if (osl::asciiCaseCompareN(entry->value(), prefix, length) == 0)
      return attributes().remove(entry);
  }
}

bool pylTypedEntryImpl::removeValues(uint32_t index) {
  selectTable(table());
  return removeMember(index);
}

bool pylTypedEntryImpl::removeValueAt(uint32_t index, int position) {
  if (position < 0) return refuse();
  pylAttribListEntry* entry = valueEntryAt(index, position);
  return entry && attributes().remove(entry);
}

pylRouteDef& pylTypedEntryImpl::queueFromMembers(pylRouteDef& queue, uint32_t lo, uint32_t hi,
                                                 uint32_t subnet, const char* defaultHi) const {
  const char* high = memberText(hi);
  if (defaultHi && isReservedValue(high, defaultHi)) high = "";
  queue.setQueue(memberText(lo), high, memberText(subnet));
  return queue;
}

bool pylTypedEntryImpl::setQueueMembers(pylRouteDef& own, const pylRouteDef& from, uint32_t lo,
                                        uint32_t hi, uint32_t subnet, const char* emptyHi) {
  own = from;
  const char* subnetName = own.getSubnet();
  const char* low = own.getLow();
  const char* high = own.getHi();
  bool complete = subnetName && low && high;
  if (!complete)
    subnetName = low = high = "";
  else if (emptyHi && !*high)
    high = emptyHi;
  store(subnet, subnetName);
  store(lo, low);
  store(hi, high);
  return complete;
}
