// The free and active lists of the anchor's tables, changed so that a
// process killed between any two of its stores leaves nothing both free and
// in use: every step leaves each entry in one list or in none, and a link
// that makes an entry visible is stored last, with release order, after
// everything it makes visible. The next holder of the anchor lock finds
// what a kill left (an entry in no list, a stale back link) and mends it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "hozbase/anchor_layout.h"

namespace hoz {

// Called after each store of a list step with its number from 1 on, for
// tests that end a process between two stores; none by default.
using ListStoreWatch = void (*)(int step);
void WatchListStores(ListStoreWatch watch);
void ListStored(int step);

inline int32_t LoadLink(const int32_t& word) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(word)).load(std::memory_order_acquire);
}

// A link or flag word of the lists: whole, and after every store before it.
template <class T>
void StoreLink(T& word, T value, int step) {
  std::atomic_ref<T>(word).store(value, std::memory_order_release);
  ListStored(step);
}

// The two heads of one table's lists and a way to its entries, each
// checked against the table (null for an index outside it).
template <class EntryT>
struct TableLists {
  int32_t* freeHead;
  int32_t* activeHead;
  uint32_t capacity;
  std::function<EntryT*(int32_t)> at;
};

// Takes the free head into the active list: `fill` writes the entry's
// contents while it is still the free head (only bytes after its two
// links), then it leaves the free list, is linked and flagged new, and the
// active head naming it is stored last. The index, or -1 when none is free
// or a link leaves the table.
template <class EntryT>
int32_t TakeFreeEntry(const TableLists<EntryT>& lists, const std::function<void(EntryT&)>& fill) {
  const int32_t index = LoadLink(*lists.freeHead);
  EntryT* entry = lists.at(index);
  if (!entry) return kNoEntry;
  const int32_t freeNext = LoadLink(entry->next);
  if (freeNext != kNoEntry && !lists.at(freeNext)) return kNoEntry;
  const int32_t oldHead = LoadLink(*lists.activeHead);
  EntryT* head = oldHead == kNoEntry ? nullptr : lists.at(oldHead);
  if (oldHead != kNoEntry && !head) return kNoEntry;
  if (fill) fill(*entry);
  StoreLink(*lists.freeHead, freeNext, 1);  // in no list now
  StoreLink(entry->next, oldHead, 2);
  StoreLink(entry->prev, kNoEntry, 3);
  if (head) StoreLink(head->prev, index, 4);
  StoreLink(entry->flags, kEntryNew, 5);
  StoreLink(*lists.activeHead, index, 6);  // filled, flagged and linked
  return index;
}

// Unlinks the entry from the active list and pushes it on the free list
// with its flags cleared. A back link is trusted only when its neighbour
// agrees; else the predecessor is found by a walk. 0, or 9 when a link
// leaves the table. An entry not in the active list is left to the mend.
template <class EntryT>
int ReleaseEntry(const TableLists<EntryT>& lists, int32_t index) {
  EntryT* entry = lists.at(index);
  if (!entry) return 9;
  int32_t before = LoadLink(entry->prev);
  EntryT* previous = before == kNoEntry ? nullptr : lists.at(before);
  const bool trusted = before == kNoEntry ? LoadLink(*lists.activeHead) == index
                                          : previous && LoadLink(previous->next) == index;
  if (!trusted) {
    before = kNoEntry;
    int32_t walk = LoadLink(*lists.activeHead);
    for (uint32_t steps = 0; walk != index; ++steps) {
      EntryT* step = lists.at(walk);
      if (!step || steps > lists.capacity) {
        StoreLink(entry->flags, 0u, 1);
        return 0;
      }
      before = walk;
      walk = LoadLink(step->next);
    }
  }
  const int32_t after = LoadLink(entry->next);
  EntryT* next = after == kNoEntry ? nullptr : lists.at(after);
  if (after != kNoEntry && !next) return 9;
  if (before == kNoEntry)
    StoreLink(*lists.activeHead, after, 1);  // in no list now
  else
    StoreLink(lists.at(before)->next, after, 1);
  if (next) StoreLink(next->prev, before, 2);
  StoreLink(entry->flags, 0u, 3);
  StoreLink(entry->prev, kNoEntry, 4);
  StoreLink(entry->next, LoadLink(*lists.freeHead), 5);
  StoreLink(*lists.freeHead, index, 6);
  return 0;
}

// What a process killed inside a list step left, made whole again (caller
// holds the anchor lock): back links of the active list set to the entry
// before, a free list that runs into the active one cut there, and every
// entry in neither list pushed on the free list. The count of entries and
// links mended.
template <class EntryT>
uint32_t MendLists(const TableLists<EntryT>& lists) {
  enum : uint8_t { kNowhere, kActive, kFree };
  std::vector<uint8_t> where(lists.capacity, kNowhere);
  uint32_t mended = 0;
  int32_t before = kNoEntry;
  for (int32_t index = LoadLink(*lists.activeHead); index != kNoEntry;) {
    EntryT* entry = lists.at(index);
    if (!entry || where[static_cast<uint32_t>(index)] != kNowhere) break;
    where[static_cast<uint32_t>(index)] = kActive;
    if (LoadLink(entry->prev) != before) {
      StoreLink(entry->prev, before, 1);
      ++mended;
    }
    before = index;
    index = LoadLink(entry->next);
  }
  int32_t* link = lists.freeHead;
  for (int32_t index = LoadLink(*link); index != kNoEntry; index = LoadLink(*link)) {
    EntryT* entry = lists.at(index);
    if (!entry || where[static_cast<uint32_t>(index)] != kNowhere) {
      StoreLink(*link, kNoEntry, 2);  // what followed is found below
      ++mended;
      break;
    }
    where[static_cast<uint32_t>(index)] = kFree;
    link = &entry->next;
  }
  for (uint32_t i = 0; i < lists.capacity; ++i) {
    if (where[i] != kNowhere) continue;
    EntryT* entry = lists.at(static_cast<int32_t>(i));
    if (!entry) continue;
    StoreLink(entry->flags, 0u, 3);
    StoreLink(entry->prev, kNoEntry, 4);
    StoreLink(entry->next, LoadLink(*lists.freeHead), 5);
    StoreLink(*lists.freeHead, static_cast<int32_t>(i), 6);
    ++mended;
  }
  return mended;
}

}  // namespace hoz
