// Objects released on one thread and made again on another, kept instead
// of freed: each thread keeps a shelf of its own, and shelves trade with
// one shared depot a batch at a time, one lock a batch instead of an
// allocator lock for each object. Each Tag is a store of its own.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace hoz {

template <class T, class Tag>
class KeptStore {
 public:
  static constexpr size_t kBatch = 32;
  // What the depot keeps at most, beside each thread's two batches.
  static constexpr size_t kKeptLimit = 512;

  // A kept object, or null when none is.
  static T* Take() {
    Shelf& own = shelf();
    if (own.count == 0) own.fetch();
    return own.count == 0 ? nullptr : own.items[--own.count];
  }
  // Keeps an object nobody holds any more, or deletes it when enough are
  // kept.
  static void Keep(T* object) {
    Shelf& own = shelf();
    if (own.count == own.items.size()) own.giveBack(kBatch);
    own.items[own.count++] = object;
  }

 private:
  struct Depot {
    Depot() { items.reserve(kKeptLimit); }
    std::mutex mutex;
    std::vector<T*> items;
  };
  // Never destroyed: threads give their shelves back after the process's
  // static objects are gone.
  static Depot& depot() {
    static Depot* shared = new Depot;
    return *shared;
  }
  struct Shelf {
    std::array<T*, 2 * kBatch> items{};
    size_t count = 0;
    ~Shelf() {
      while (count > 0) giveBack(count);
    }
    // The top `n` objects to the depot, or deleted when it is full.
    void giveBack(size_t n) {
      Depot& shared = depot();
      std::lock_guard<std::mutex> hold(shared.mutex);
      for (; n > 0 && count > 0; --n) {
        T* object = items[--count];
        if (shared.items.size() < kKeptLimit)
          shared.items.push_back(object);
        else
          delete object;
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
  static Shelf& shelf() {
    thread_local Shelf own;
    return own;
  }
};

}  // namespace hoz
