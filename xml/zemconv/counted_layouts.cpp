/*
 * Keeps one laid-out document for each vector of counts in a fixed array that only grows. Readers
 * scan the slots below the published count; add() locks, looks again, fills the next slot and then
 * raises the count.
 */
#include "counted_layouts.h"

#include "vobdom/flat_template.h"

ZemCountedLayouts::ZemCountedLayouts() = default;
ZemCountedLayouts::~ZemCountedLayouts() = default;

const ZemCountedLayouts::Layout* ZemCountedLayouts::lookUp(const std::vector<int64_t>& counts,
                                                           size_t from, size_t to) const {
  for (size_t i = from; i < to; ++i)
    if (layouts_[i]->counts == counts) return layouts_[i].get();
  return nullptr;
}

const ZemCountedLayouts::Layout* ZemCountedLayouts::add(const std::vector<int64_t>& counts,
                                                        const std::function<void(Layout&)>& make) {
  // A full set is not locked again.
  if (full_.load(std::memory_order_acquire)) return find(counts);
  const std::lock_guard<std::mutex> lock(adding_);
  const size_t used = used_.load(std::memory_order_relaxed);
  // Another thread may have added these counts while this one waited for the lock.
  if (const Layout* found = lookUp(counts, 0, used)) return found;
  const size_t key = counts.size() * sizeof(int64_t);
  // bytes_ never passes kMostBytes, so the subtraction cannot wrap. Three counts make a key of 24
  // bytes.
  if (used == kMostLayouts || key > kMostBytes - bytes_) {
    full_.store(true, std::memory_order_release);
    return nullptr;
  }
  auto layout = std::make_unique<Layout>();
  layout->counts = counts;
  bytes_ += key;
  make(*layout);
  // A document past the bytes is dropped, and its counts kept, so that
  // they are not laid out again.
  const size_t bytes = layout->document
                           ? layout->document->bytes() + layout->leafItems.size() * sizeof(uint32_t)
                           : 0;
  if (bytes > kMostBytes - bytes_) {
    layout->document.reset();
    layout->leafItems.clear();
  } else {
    bytes_ += bytes;
  }
  layouts_[used] = std::move(layout);
  // Pairs with the acquire in find(): a reader that sees the new count also sees the filled slot.
  used_.store(used + 1, std::memory_order_release);
  return layouts_[used].get();
}
