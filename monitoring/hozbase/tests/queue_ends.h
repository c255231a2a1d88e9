// The two ends of one ring queue for the tests: the reader's end makes the
// memory, both events and the lock; a writer's end opens them from their
// stored names, in this process or in a forked one.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "hozbase/cache_item.h"
#include "hozbase/data_queue.h"

namespace hoz::testing {

inline constexpr uint32_t kRing = 1000;

class Reports : public ChannelReporter {
 public:
  void Report(int code, int, int, int, const char*, const char*) override { codes.push_back(code); }
  int count(int code) const {
    int n = 0;
    for (int c : codes) n += c == code;
    return n;
  }
  std::vector<int> codes;
};

inline std::vector<unsigned char> pattern(size_t length, unsigned char seed) {
  std::vector<unsigned char> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
  return bytes;
}

// The stored name of a kernel object, for the other side to open.
template <class T>
auto infoOf(const T& object) {
  decltype(object.info) info;
  object.GetInfo(&info);
  return info;
}

// The writer waits on the event that makes room, opened from the stored
// name: an event without a partner mutex, which its own holder would find
// taken.
class ReaderEnd {
 public:
  explicit ReaderEnd(uint32_t flags, uint32_t waitLimit = 1, ItemFactory factory = MakeCacheItem)
      : memory(3, kDqHeaderBytes + kRing),
        readerEvent(2, 1),
        writerEvent(2, 0),
        lock(1),
        reader("ring", &memory, kDqHeaderBytes + kRing, &readerEvent, &writerEvent, &lock, flags,
               waitLimit, factory) {}

  // Everything the reader holds now, oldest first; their types go to types.
  std::vector<std::vector<unsigned char>> drain() {
    std::vector<std::vector<unsigned char>> records;
    std::unique_ptr<ItemList> list;
    reader.read_cache(&list);
    while (list && list->Count()) {
      std::unique_ptr<SingleUserItem> item(list->PopFront());
      records.emplace_back(item->data, item->data + item->length);
      types.push_back(item->dataType);
    }
    return records;
  }
  // The header's flags, read under the reader's own lock object and, as
  // every process touches the word, atomically: a reader's look that
  // announces nothing takes no lock.
  uint32_t flags() {
    lock.lock();
    const uint32_t now = std::atomic_ref<uint32_t>(reader.dqi_ptr->flags).load();
    lock.unlock();
    return now;
  }

  Shm memory;
  Notify readerEvent;
  Notify writerEvent;
  Lock lock;
  DataQueue reader;
  std::vector<uint32_t> types;
  Reports readerReports;
};

class WriterEnd {
 public:
  explicit WriterEnd(const ReaderEnd& from, uint32_t waitLimit = 1)
      : memoryOpened(infoOf(from.memory)),
        readerEventOpened(infoOf(from.readerEvent)),
        writerEventOpened(infoOf(from.writerEvent)),
        lockOpened(infoOf(from.lock)),
        writer(nullptr, &memoryOpened, 0, &readerEventOpened, &writerEventOpened, &lockOpened, 0,
               waitLimit) {}

  Shm memoryOpened;
  Notify readerEventOpened;
  Notify writerEventOpened;
  Lock lockOpened;
  DataQueue writer;
  Reports writerReports;
};

// Both ends in this process.
class QueuePair : public ReaderEnd, public WriterEnd {
 public:
  explicit QueuePair(uint32_t flags, uint32_t waitLimit = 1)
      : ReaderEnd(flags, waitLimit), WriterEnd(*this, waitLimit) {}
};

}  // namespace hoz::testing
