// A work queue's in-memory cache of encoded records. With a capacity (bytes)
// it holds copies and drops the least recently used ones down to two thirds
// of the capacity once the total reaches it; with capacity 0 it is the work
// queue itself and never drops anything. While a plug-in works through a
// set of many transactions it may widen the limit for the set's records
// (`widen`, bounded by kMostWidened), and narrows it again at the set's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "yixfw320/yix_storable.h"
#include "yixfw320_export.h"

class YIXFW320_EXPORT yixCacheItem {
 public:
  const uint8_t* mid() const { return mid_; }
  const uint8_t* cid() const { return cid_; }
  uint32_t sequence() const { return sequence_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  friend class yixCache;
  uint8_t mid_[kYixIdLength];
  uint8_t cid_[kYixIdLength];
  uint32_t sequence_ = 0;
  uint32_t useStamp_ = 0;
  std::vector<uint8_t> bytes_;
};

class YIXFW320_EXPORT yixCache {
 public:
  static constexpr int kFound = 0;
  static constexpr int kNothing = 257;
  static constexpr int kMatchTid = 1;
  static constexpr int kMatchCid = 16;
  static constexpr uint32_t kBuckets = 1013;
  // What all widenings together may add to the configured capacity.
  static constexpr uint32_t kMostWidened = 64u << 20;

  explicit yixCache(uint32_t capacity);
  ~yixCache();
  yixCache(const yixCache&) = delete;
  yixCache& operator=(const yixCache&) = delete;

  void empty();
  // Keeps a copy of the record; kNothing, keeping none, for a record larger
  // than a limited capacity.
  int write(const yixStorable& record, uint32_t* sequence);
  int peek_first(yixStorable& record, int flags, uint8_t cursorTid[kYixIdLength],
                 uint32_t* cursorSequence);
  int peek_next(yixStorable& record, int flags, uint8_t cursorTid[kYixIdLength],
                uint32_t* cursorSequence);
  int read(yixStorable& record, int flags, std::unique_ptr<yixCacheItem>& item);
  int read_peeked(yixStorable& record, const uint8_t cursorTid[kYixIdLength],
                  uint32_t cursorSequence, std::unique_ptr<yixCacheItem>& item);
  int add(std::unique_ptr<yixCacheItem> item);
  int remove(const uint8_t tid[kYixIdLength], uint32_t sequence);

  // The owner sets the capacity between operations (0 during a restart
  // scan).
  uint32_t capacity();
  void setCapacity(uint32_t capacity);
  uint32_t byteTotal();
  uint32_t itemCount();
  // The mean size of the records held, 0 when none is.
  uint32_t meanItemBytes();
  // Raises (widen) or lowers (narrow, by what a widen added) the limit a
  // write trims to; a cache without a limit stays without one. A narrowed
  // limit trims at the next write.
  void widen(uint32_t bytes);
  void narrow(uint32_t bytes);
  // The limit a write trims to: the capacity and the widenings, bounded.
  uint32_t limit();

 private:
  using Chain = std::list<std::unique_ptr<yixCacheItem>>;
  struct Position {
    uint32_t bucket = kBuckets;
    Chain::iterator item;
    bool found() const { return bucket < kBuckets; }
  };

  Position find(const yixStorable& record, int flags);
  Position findFrom(const yixStorable& record, int flags, uint32_t bucket, Chain::iterator from);
  Position findCursor(const uint8_t tid[kYixIdLength], uint32_t sequence);
  int peekAt(Position at, yixStorable& record, uint8_t cursorTid[kYixIdLength],
             uint32_t* cursorSequence);
  int takeOut(Position at, yixStorable& record, std::unique_ptr<yixCacheItem>& item);
  void update(yixCacheItem& item);
  void append(std::unique_ptr<yixCacheItem> item);
  uint32_t limitHeld() const;

  std::mutex mutex_;
  uint32_t writeCounter_ = 0;
  uint32_t useCounter_ = 0;
  uint32_t capacity_;
  uint64_t widened_ = 0;
  uint32_t byteTotal_ = 0;
  uint32_t itemCount_ = 0;
  std::vector<Chain> buckets_;
};
