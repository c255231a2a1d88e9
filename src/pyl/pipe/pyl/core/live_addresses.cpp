#include "core/live_addresses.h"

#include "core/address_tables.h"

namespace pyl {
namespace {

constexpr size_t kFirstSlots = 256;

}  // namespace

LiveAddresses::Table::Table(size_t slotCount)
    : mask(slotCount - 1), slots(new std::atomic<uintptr_t>[slotCount]) {
  for (size_t i = 0; i < slotCount; ++i) slots[i].store(kEmptyEntry, std::memory_order_relaxed);
}

LiveAddresses::LiveAddresses() : table_(std::make_unique<Table>(kFirstSlots)) {
  live_.store(table_.get());
}

void LiveAddresses::add(const void* address) {
  const auto value = reinterpret_cast<uintptr_t>(address);
  std::lock_guard lock(writers_);
  freeRetired();
  if (contains(address)) return;
  if (2 * (used_ + 1) > table_->mask + 1) grow();
  Table& table = *table_;
  for (size_t i = addressProbeStart(value, table.mask);; i = (i + 1) & table.mask) {
    const uintptr_t held = table.slots[i].load(std::memory_order_relaxed);
    if (held == kEmptyEntry || held == kRemovedEntry) {
      if (held == kEmptyEntry) ++used_;
      table.slots[i].store(value, std::memory_order_release);
      ++count_;
      return;
    }
  }
}

void LiveAddresses::remove(const void* address) {
  const auto value = reinterpret_cast<uintptr_t>(address);
  std::lock_guard lock(writers_);
  freeRetired();
  Table& table = *table_;
  for (size_t i = addressProbeStart(value, table.mask);; i = (i + 1) & table.mask) {
    const uintptr_t held = table.slots[i].load(std::memory_order_relaxed);
    if (held == kEmptyEntry) return;
    if (held == value) {
      --count_;
      // A probe that reaches a slot followed by an empty one ends there:
      // the slot and the removed marks just before it become empty again,
      // so churn leaves no long runs of marks for every look-up to cross.
      if (table.slots[(i + 1) & table.mask].load(std::memory_order_relaxed) != kEmptyEntry) {
        table.slots[i].store(kRemovedEntry, std::memory_order_release);
        return;
      }
      for (size_t at = i;; at = (at - 1) & table.mask) {
        table.slots[at].store(kEmptyEntry, std::memory_order_release);
        --used_;
        if (table.slots[(at - 1) & table.mask].load(std::memory_order_relaxed) != kRemovedEntry)
          return;
      }
    }
  }
}

bool LiveAddresses::contains(const void* address) const {
  const auto value = reinterpret_cast<uintptr_t>(address);
  if (value <= kRemovedEntry) return false;
  readers_.fetch_add(1);
  const Table& table = *live_.load();
  bool found = false;
  for (size_t i = addressProbeStart(value, table.mask);; i = (i + 1) & table.mask) {
    const uintptr_t held = table.slots[i].load(std::memory_order_acquire);
    if (held == value || held == kEmptyEntry) {
      found = held == value;
      break;
    }
  }
  readers_.fetch_sub(1, std::memory_order_release);
  return found;
}

// A reader counts itself before it loads the live table, and a retired
// table was replaced before this load of the count: with no reader
// counted, none still holds a retired table.
void LiveAddresses::freeRetired() {
  if (!retired_.empty() && readers_.load() == 0) retired_.clear();
}

// A table with room for twice the live entries, holding only them;
// published once filled.
void LiveAddresses::grow() {
  const Table& old = *table_;
  size_t slots = kFirstSlots;
  while (4 * (count_ + 1) > slots) slots *= 2;
  auto table = std::make_unique<Table>(slots);
  for (size_t i = 0; i <= old.mask; ++i) {
    const uintptr_t held = old.slots[i].load(std::memory_order_relaxed);
    if (held == kEmptyEntry || held == kRemovedEntry) continue;
    size_t at = addressProbeStart(held, table->mask);
    while (table->slots[at].load(std::memory_order_relaxed) != kEmptyEntry)
      at = (at + 1) & table->mask;
    table->slots[at].store(held, std::memory_order_relaxed);
  }
  used_ = count_;
  live_.store(table.get());
  retired_.push_back(std::move(table_));
  table_ = std::move(table);
}

}  // namespace pyl
