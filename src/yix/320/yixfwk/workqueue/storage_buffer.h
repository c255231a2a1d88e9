// The cache side of one unit of work: peeks answered from the work queue's
// cache, written and browsed records put into it, read ones taken out, and
// what the unit changed remembered, so that commit makes it final and
// rollback undoes it. Over a cache without a limit a partition's buffer is
// inert (every peek goes to the storage queue); the in-memory work queue
// uses the same buffer with that cache as the queue itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_cache.h"
#include "yixfw320/yix_storable.h"

class yixStorageBuffer {
 public:
  // inertWithoutLimit: answer 257 / -1 and change nothing when the cache
  // has no limit.
  yixStorageBuffer(yixCache* cache, bool inertWithoutLimit);
  yixStorageBuffer(const yixStorageBuffer&) = delete;
  yixStorageBuffer& operator=(const yixStorageBuffer&) = delete;

  // The cache is shared by every partition: a partition's peeks skip the
  // cached records of TIDs another partition holds.
  using Owner = std::function<bool(const uint8_t* tid)>;
  void setOwner(Owner owner) { owner_ = std::move(owner); }

  int write(const yixStorable& storable, const PYLSYNC* sync, bool moveCursor);
  int peek_first(yixStorable& storable, int flags);
  int peek_next(yixStorable& storable, int flags);
  // Take the item at the cursor, or the first that matches the flags; the
  // storable's decode result (0 when the cache only held a copy).
  int read_peeked(yixStorable& storable, const PYLSYNC* sync);
  int read(yixStorable& storable, int flags, const PYLSYNC* sync);
  int commit();
  int rollback();

 private:
  struct Written {
    std::array<uint8_t, kYixIdLength> tid;
    uint32_t sequence;
    // A copy that serves only its own unit of work: it goes at the commit.
    bool dropAtCommit;
  };

  bool inert();
  // Steps on from a hit until a record this partition holds.
  int skipForeign(int rc, yixStorable& storable, int flags);
  int keep(int rc, std::unique_ptr<yixCacheItem> item, const PYLSYNC* sync, yixStorable& storable);

  yixCache* cache_;
  bool inertWithoutLimit_;
  Owner owner_;
  uint8_t cursorTid_[kYixIdLength] = {};
  uint32_t cursorSequence_ = 0;
  std::vector<std::unique_ptr<yixCacheItem>> readList_;
  std::vector<Written> writtenList_;
};
