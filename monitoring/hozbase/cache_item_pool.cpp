#include "cache_item_pool.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace hoz {
namespace {

constexpr size_t kBatch = 32;
// What the process keeps at most, beside each thread's two batches: about
// a ring's worth of records of a few services.
constexpr size_t kKeptLimit = 512;
// A larger buffer is given back rather than kept.
constexpr uint32_t kKeptBytes = 8192;

struct Depot {
  Depot() { items.reserve(kKeptLimit); }
  std::mutex mutex;
  std::vector<CacheItem*> items;
};

// Never destroyed: threads give their shelves back after the process's
// static objects are gone.
Depot& depot() {
  static Depot* shared = new Depot;
  return *shared;
}

struct Shelf {
  std::array<CacheItem*, 2 * kBatch> items{};
  size_t count = 0;

  ~Shelf() {
    while (count > 0) giveBack(count);
  }
  // The top `n` records to the depot, or freed when it is full.
  void giveBack(size_t n) {
    Depot& shared = depot();
    std::lock_guard<std::mutex> hold(shared.mutex);
    for (; n > 0 && count > 0; --n) {
      CacheItem* item = items[--count];
      if (shared.items.size() < kKeptLimit) {
        shared.items.push_back(item);
      } else {
        delete item;
      }
    }
  }
  void fetch() {
    Depot& shared = depot();
    std::lock_guard<std::mutex> hold(shared.mutex);
    for (size_t n = 0; n < kBatch && !shared.items.empty(); ++n) {
      items[count++] = shared.items.back();
      shared.items.pop_back();
    }
  }
};

Shelf& shelf() {
  thread_local Shelf own;
  return own;
}

}  // namespace

CacheItem* TakeKeptItem() {
  Shelf& own = shelf();
  if (own.count == 0) own.fetch();
  return own.count == 0 ? nullptr : own.items[--own.count];
}

void KeepItem(CacheItem* item) {
  // A buffer of a size nobody noted, or a large one, goes.
  if (item->capacity == 0 || item->capacity > kKeptBytes) item->FreeData();
  item->length = 0;
  item->dataType = 0;
  item->users = 0;
  Shelf& own = shelf();
  if (own.count == own.items.size()) own.giveBack(kBatch);
  own.items[own.count++] = item;
}

}  // namespace hoz
