#include "core/ffdc_ring.h"

#include <linux/membarrier.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

#include "core/ffdc_args.h"
#include "core/pyl_mutex.h"
#include "core/static_tls.h"

namespace pyl {
namespace {

// Writers and the exclusive user meet without a lock on the writer's side:
// - a writer marks itself busy in its thread's slot, reserves its places
//   with one compare-and-swap on the gate word, writes, and unmarks itself
//   with a release store;
// - the exclusive user takes the ring mutex, sets the closed bit of the
//   gate with a read-modify-write, then waits until no slot reads busy.
// The swap and the close change the same word, so one of them comes first.
// If the swap does, the close reads its result (an open gate changes by
// read-modify-writes only), so the scan after it sees the busy mark stored
// before the swap and waits for the unmarking: the records are whole. If the
// close does, the swap fails, having expected an open gate, and the writer
// unmarks itself and waits on the mutex. Reopening raises the generation: a
// writer that read the gate before a close fails its swap even when the
// index is back where it was, so the ring size it read is the current one.
// A thread that owns the ring keeps the index in its slot instead, as the
// place of its next record, and leaves the gate alone: marked busy, it
// reads the owner word with no fence between. The one who takes the ring
// back (under the mutex) closes the gate, clears the owner word, has every
// thread pass a barrier and only then scans the slots: the owner read the
// word either before its barrier, so its busy mark is seen and waited for,
// or after it, and then it finds no owner and a closed gate. Its place then
// goes back into the gate. Others test the owner word after reading the gate
// (acquire): a take sets it before it reopens the gate, and never while
// another owns the ring; while it is set they take the ring back.
constexpr uint64_t kIndexMask = 0xFFFFFFFFu;
constexpr uint64_t kOneGeneration = uint64_t{1} << 32;
constexpr uint64_t kClosed = uint64_t{1} << 63;

// A thread's count of groups in progress, on a cache line of its own. Slots
// are never freed: the slot of a thread that ended goes to a later thread.
struct alignas(64) WriterSlot {
  std::atomic<uint32_t> busy{0};  // changed by its owner alone
  uint32_t thread = 0;
  uint64_t head = 0;  // the thread as a record's first word holds it
  std::atomic<bool> owned{false};
  WriterSlot* next = nullptr;  // set before the slot is published
  // While the slot owns the ring: the place of its next record and the
  // ring's end, changed by its thread alone while marked busy.
  PYLFFDCRECORD* cursor = nullptr;
  PYLFFDCRECORD* end = nullptr;
};
constinit std::atomic<WriterSlot*> slots{nullptr};

// A thread that writes alone long enough takes the ring: until another
// thread or an exclusive user takes it back, it moves the index with plain
// stores, no locked operation. Each take-back by a writer doubles the run
// a later take needs, so threads that alternate soon share the ring for good.
constexpr uint32_t kFirstRunToOwn = 256;
constexpr uint32_t kLongestRunToOwn = uint32_t{1} << 30;

// Constant-initialised and never destroyed: records may be written while
// the process ends.
struct alignas(64) Ring {
  PYLFFDCRECORD* records = nullptr;  // changed only while the gate is closed
  std::atomic<uint32_t> size{0};
  // Next index (bits 0-31), generation (32-62), closed (63).
  std::atomic<uint64_t> gate{0};
  // The slot that owns the index, or none; changed under the ring mutex.
  std::atomic<WriterSlot*> owner{nullptr};
  // The last writer through the swap and its records in a row.
  std::atomic<WriterSlot*> lastWriter{nullptr};
  std::atomic<uint32_t> run{0};
  std::atomic<uint32_t> runToOwn{kFirstRunToOwn};
};
constinit Ring ring;

// Threads without a slot of their own (past the end of their slot, or
// without memory for one) count here, with locked operations.
constinit WriterSlot sharedSlot;

// A thread's slot until it claims one of its own: never an owner, so the
// owner's way needs no test for a thread without a slot.
constinit WriterSlot unclaimedSlot;

// Read by every record.
PYL_STATIC_TLS constinit thread_local WriterSlot* threadSlot = &unclaimedSlot;

// Whether this thread is the exclusive user (a record written inside a dump
// would otherwise wait for itself).
constinit thread_local bool holdsRing = false;

// Never destroyed, as the ring.
PylMutex& ringMutex() {
  static PylMutex* created = [] {
    auto* mutex = new PylMutex;
    mutex->init();
    return mutex;
  }();
  return *created;
}

// The process's threads pass a full barrier each: a store before the call
// is seen by any of them that reads after, and what they stored before is
// seen after it. Registered once, when a ring is first set up.
bool barrierRegistered() {
  static const bool registered =
      syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
  return registered;
}

void barrierOnAllThreads() {
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return;
  // A child of fork starts unregistered, with the forking thread alone.
  syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0);
  syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}

// Given back when its thread ends; later records of that thread count in
// the shared slot.
void releaseSlot(void* slot) {
  threadSlot = &sharedSlot;
  static_cast<WriterSlot*>(slot)->owned.store(false, std::memory_order_release);
}

pthread_key_t slotKey;
bool slotKeyMade() {
  static const bool made = pthread_key_create(&slotKey, releaseSlot) == 0;
  return made;
}

WriterSlot* takeFreeSlot() {
  for (WriterSlot* slot = slots.load(std::memory_order_acquire); slot; slot = slot->next) {
    bool owned = false;
    if (slot->owned.compare_exchange_strong(owned, true, std::memory_order_acquire)) return slot;
  }
  auto* slot = new (std::nothrow) WriterSlot;
  if (!slot) return nullptr;
  slot->owned.store(true, std::memory_order_relaxed);
  slot->next = slots.load(std::memory_order_relaxed);
  while (!slots.compare_exchange_weak(slot->next, slot, std::memory_order_release,
                                      std::memory_order_relaxed)) {
  }
  return slot;
}

// The calling thread's first record: a slot of its own, given back when
// the thread ends (without a key to do that, the shared slot).
WriterSlot* claimSlot() {
  WriterSlot* slot = slotKeyMade() ? takeFreeSlot() : nullptr;
  if (slot && pthread_setspecific(slotKey, slot) != 0) {
    slot->owned.store(false, std::memory_order_release);
    slot = nullptr;
  }
  if (slot) {
    slot->thread = static_cast<uint32_t>(pthread_self());
    slot->head = uint64_t{slot->thread} << 32;
  } else {
    slot = &sharedSlot;
  }
  threadSlot = slot;
  return slot;
}

// A count, not a flag: a signal handler's group inside another leaves it
// as it found it.
void markBusy(WriterSlot* slot) {
  if (slot == &sharedSlot)
    sharedSlot.busy.fetch_add(1, std::memory_order_relaxed);
  else
    slot->busy.store(slot->busy.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void markDone(WriterSlot* slot) {
  if (slot == &sharedSlot)
    sharedSlot.busy.fetch_sub(1, std::memory_order_release);
  else
    slot->busy.store(slot->busy.load(std::memory_order_relaxed) - 1, std::memory_order_release);
}

void waitForWriters() {
  for (WriterSlot* slot = slots.load(std::memory_order_acquire); slot; slot = slot->next)
    while (slot->busy.load(std::memory_order_acquire) != 0) sched_yield();
  while (sharedSlot.busy.load(std::memory_order_acquire) != 0) sched_yield();
}

// One record group: `records` records of `kind`, the data spread 16 bytes
// a record (without data: one record, Count 0).
struct FfdcGroup {
  uint32_t kind;
  uint32_t functionId;
  const uint8_t* data;
  uint32_t dataLength;
  uint32_t records;
};

// Where a writer's records go.
struct Place {
  PYLFFDCRECORD* records = nullptr;
  uint32_t size = 0;
  uint32_t first = 0;
  bool wraps = false;  // the group reaches the ring's end
};

// The gate with the index moved past `records` records. No division: the
// index stays below the size by subtraction, repeated for a ring smaller
// than the group.
uint64_t advance(uint64_t gate, uint32_t records, Place& place) {
  const auto index = static_cast<uint32_t>(gate & kIndexMask);
  uint32_t next = index + records;
  place.first = index;
  place.wraps = next >= place.size;
  while (next >= place.size) next -= place.size;
  return (gate & ~kIndexMask) | next;
}

// A writer takes the ring from its owner (the close does): from now on all
// swap, and a later owner needs a run twice as long.
[[gnu::noinline]] void takeRingBack() {
  ExclusiveRing exclusive;
  const uint32_t run = ring.runToOwn.load(std::memory_order_relaxed);
  ring.runToOwn.store(run < kLongestRunToOwn ? run * 2 : run, std::memory_order_relaxed);
}

// Counts the caller's records in a row; true when it has written alone
// long enough to own the ring.
bool longRun(WriterSlot* slot) {
  if (ring.lastWriter.load(std::memory_order_relaxed) != slot) {
    ring.lastWriter.store(slot, std::memory_order_relaxed);
    ring.run.store(1, std::memory_order_relaxed);
    return false;
  }
  const uint32_t run = ring.run.load(std::memory_order_relaxed) + 1;
  ring.run.store(run, std::memory_order_relaxed);
  return run >= ring.runToOwn.load(std::memory_order_relaxed);
}

[[gnu::noinline]] void takeRing(WriterSlot* slot) {
  ring.run.store(0, std::memory_order_relaxed);
  if (holdsRing) return;
  if (!barrierRegistered()) {  // no owner without the barrier
    ring.runToOwn.store(kLongestRunToOwn, std::memory_order_relaxed);
    return;
  }
  ExclusiveRing exclusive;
  if (!exclusive.held() || exclusive.size() == 0) return;
  slot->cursor = ring.records + exclusive.nextIndex();
  slot->end = ring.records + exclusive.size();
  ring.owner.store(slot, std::memory_order_relaxed);
}

// Reserves the places of `records` records; false (nothing reserved) when
// the trace has no ring. The caller is marked busy.
bool reserve(WriterSlot* slot, uint32_t records, Place& place) {
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the busy mark first
  uint64_t gate = ring.gate.load(std::memory_order_acquire);
  for (;;) {
    if (WriterSlot* owner = ring.owner.load(std::memory_order_relaxed)) {
      if (owner == slot) {  // the index is this thread's alone, in its slot
        place.size = ring.size.load(std::memory_order_relaxed);
        place.records = ring.records;
        const auto index = static_cast<uint64_t>(slot->cursor - ring.records);
        slot->cursor = ring.records + (advance(index, records, place) & kIndexMask);
        return true;
      }
      markDone(slot);
      takeRingBack();
      markBusy(slot);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      gate = ring.gate.load(std::memory_order_acquire);
      continue;
    }
    if ((gate & kClosed) && holdsRing) {  // inside an exclusive use: nobody else writes
      place.size = ring.size.load(std::memory_order_relaxed);
      place.records = ring.records;
      if (!place.records || place.size == 0) return false;
      ring.gate.store(advance(gate, records, place), std::memory_order_relaxed);
      return true;
    }
    if (gate & kClosed) {
      // The exclusive user holds the mutex until it opens the gate.
      markDone(slot);
      PylMutex& mutex = ringMutex();
      if (mutex.wait() == 0) mutex.release();
      markBusy(slot);
      gate = ring.gate.load(std::memory_order_acquire);
      continue;
    }
    place.size = ring.size.load(std::memory_order_relaxed);
    if (place.size == 0) return false;
    if (ring.gate.compare_exchange_weak(gate, advance(gate, records, place),
                                        std::memory_order_acq_rel, std::memory_order_acquire)) {
      place.records = ring.records;
      return true;
    }
  }
}

// A record as four words, stored whole and once: no zeroing before.
static_assert(offsetof(PYLFFDCRECORD, Thread) == 4 && offsetof(PYLFFDCRECORD, FunctionId) == 8 &&
              offsetof(PYLFFDCRECORD, Sequence) == 12 && offsetof(PYLFFDCRECORD, Count) == 14 &&
              offsetof(PYLFFDCRECORD, Data) == 16);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

// Nothing orders the writers of one place a lap apart: the index they
// reserve orders their reservations, not their stores, and a writer still
// storing may be overtaken by one a lap ahead. So the words are atomic
// stores (plain moves on this platform); the exclusive user reads them
// after every writer is done. The ring comes from calloc: its words are
// 8-byte aligned.
using RecordWord [[gnu::may_alias]] = uint64_t;

void store(PYLFFDCRECORD& to, uint64_t head, uint64_t tail, uint64_t data0, uint64_t data1) {
  auto* words = reinterpret_cast<RecordWord*>(&to);
  __atomic_store_n(&words[0], head, __ATOMIC_RELAXED);
  __atomic_store_n(&words[1], tail, __ATOMIC_RELAXED);
  __atomic_store_n(&words[2], data0, __ATOMIC_RELAXED);
  __atomic_store_n(&words[3], data1, __ATOMIC_RELAXED);
}

void writeRecords(const FfdcGroup& group, uint32_t thread, const Place& place) {
  const uint64_t head = group.kind | uint64_t{thread} << 32;
  const uint64_t count = group.data ? group.records : 0;
  const uint64_t tail = group.functionId | count << 48;
  constexpr uint64_t kFirst = uint64_t{1} << 32;
  if (!group.data) {  // an entry without arguments, an exit
    store(place.records[place.first], head, tail | kFirst, 0, 0);
    return;
  }
  if (group.dataLength == 4) {  // an exit value
    uint32_t value;
    std::memcpy(&value, group.data, 4);
    store(place.records[place.first], head, tail | kFirst, value, 0);
    return;
  }
  uint32_t index = place.first;
  for (uint32_t i = 0; i < group.records; ++i) {
    uint64_t data[2] = {0, 0};
    const uint32_t left = group.dataLength - i * 16;
    std::memcpy(data, group.data + i * 16, left < 16 ? left : 16);
    store(place.records[index], head, tail | uint64_t{i + 1} << 32, data[0], data[1]);
    if (++index == place.size) index = 0;
  }
}

void markWrapped() {
  if (!(ffdcFlagWord.load(std::memory_order_relaxed) & PYLFFDC_WRAPPED))
    ffdcFlagWord.fetch_or(PYLFFDC_WRAPPED, std::memory_order_relaxed);
}

// Any group, any thread, also inside an exclusive use.
[[gnu::noinline]] void writeGroup(const FfdcGroup& group) {
  WriterSlot* slot = threadSlot;
  if (slot == &unclaimedSlot) slot = claimSlot();
  markBusy(slot);
  Place place;
  if (reserve(slot, group.records, place)) {
    const uint32_t thread =
        slot == &sharedSlot ? static_cast<uint32_t>(pthread_self()) : slot->thread;
    writeRecords(group, thread, place);
    if (place.wraps) markWrapped();
  }
  markDone(slot);
}

[[gnu::noinline]] void writeOneTheLongWay(uint32_t kind, uint32_t functionId, bool withValue,
                                          uint32_t value) {
  const auto* data = withValue ? reinterpret_cast<const uint8_t*>(&value) : nullptr;
  writeGroup(FfdcGroup{kind, functionId, data, withValue ? 4u : 0u, 1});
}

// One record of one word or none at the place reserved.
[[gnu::always_inline]] inline void storeOne(PYLFFDCRECORD& to, const WriterSlot* slot,
                                            uint32_t kind, uint32_t functionId, bool withValue,
                                            uint32_t value) {
  const uint64_t count = withValue ? 1 : 0;
  store(to, kind | slot->head, functionId | uint64_t{1} << 32 | count << 48, withValue ? value : 0,
        0);
}

// storeOne at the index, then the busy mark taken back.
[[gnu::always_inline]] inline void storeOneAt(WriterSlot* slot, uint32_t busy, uint32_t index,
                                              uint32_t next, uint32_t kind, uint32_t functionId,
                                              bool withValue, uint32_t value) {
  storeOne(ring.records[index], slot, kind, functionId, withValue, value);
  if (next == 0) [[unlikely]]
    markWrapped();
  slot->busy.store(busy, std::memory_order_release);
}

// The common record (an entry, an exit, an exit value) by a thread with a
// slot of its own through an open gate no thread owns; anything else the
// long way. The same steps as writeGroup's.
[[gnu::noinline]] void writeOneShared(uint32_t functionId, uint32_t kind, bool withValue,
                                      uint32_t value) {
  WriterSlot* slot = threadSlot;
  if (slot == &unclaimedSlot || slot == &sharedSlot) [[unlikely]]
    return writeOneTheLongWay(kind, functionId, withValue, value);
  const uint32_t busy = slot->busy.load(std::memory_order_relaxed);
  slot->busy.store(busy + 1, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the busy mark first
  uint64_t gate = ring.gate.load(std::memory_order_acquire);
  WriterSlot* owner = ring.owner.load(std::memory_order_relaxed);
  uint32_t index, next;
  for (;;) {
    const uint32_t size = ring.size.load(std::memory_order_relaxed);
    // An owner (this thread too, taking the ring meanwhile) goes the long way.
    if ((gate & kClosed) || owner || size == 0) [[unlikely]] {
      slot->busy.store(busy, std::memory_order_release);
      if (size != 0 || (gate & kClosed)) writeOneTheLongWay(kind, functionId, withValue, value);
      return;
    }
    index = static_cast<uint32_t>(gate & kIndexMask);
    next = index + 1 < size ? index + 1 : 0;
    if (ring.gate.compare_exchange_weak(gate, (gate & ~kIndexMask) | next,
                                        std::memory_order_acq_rel, std::memory_order_acquire))
      break;
    owner = ring.owner.load(std::memory_order_relaxed);
  }
  const bool own = longRun(slot);
  storeOneAt(slot, busy, index, next, kind, functionId, withValue, value);
  if (own) [[unlikely]]
    takeRing(slot);
}

// The owner's record, the one nearly every traced call of a thread that
// writes alone makes: no locked operation and no call. False, with nothing
// written, when the ring is not this thread's. The owner read before the
// busy mark only picks the way; the one after it is the protocol's. The
// shared slot never owns the ring.
[[gnu::always_inline]] inline bool writeOwned(uint32_t functionId, uint32_t kind, bool withValue,
                                              uint32_t value) {
  WriterSlot* slot = threadSlot;
  if (ring.owner.load(std::memory_order_relaxed) != slot) return false;
  const uint32_t busy = slot->busy.load(std::memory_order_relaxed);
  slot->busy.store(busy + 1, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the busy mark first
  if (ring.owner.load(std::memory_order_relaxed) != slot) [[unlikely]] {
    slot->busy.store(busy, std::memory_order_release);
    return false;
  }
  PYLFFDCRECORD* at = slot->cursor;
  storeOne(*at, slot, kind, functionId, withValue, value);
  if (++at == slot->end) [[unlikely]] {
    at = ring.records;
    markWrapped();
  }
  slot->cursor = at;
  slot->busy.store(busy, std::memory_order_release);
  return true;
}

// The owner's short way while the ring is this thread's, the shared one else.
[[gnu::always_inline]] inline void writeOne(uint32_t functionId, uint32_t kind, bool withValue,
                                            uint32_t value) {
  if (!writeOwned(functionId, kind, withValue, value))
    writeOneShared(functionId, kind, withValue, value);
}

}  // namespace
}  // namespace pyl

void pylFfdcRecord(uint32_t functionId, uint32_t kind, const PYLFFDCARGS* args, uint32_t value) {
  const uint32_t flags = pyl::ffdcFlagWord.load(std::memory_order_relaxed);
  if (!(flags & PYLFFDC_ON)) return;
  bool withValue = false;
  switch (kind) {
    case PYLFFDC_ENTRY:
      if (!(flags & PYLFFDC_NO_ARGS)) {
        if (!args || args->used == 0) return;
        const uint32_t records = (args->used + 15) / 16;
        // A group never outgrows the spare records behind the ring.
        if (records > pyl::kFfdcSpareRecords + 1) return;
        return pyl::writeGroup(pyl::FfdcGroup{kind, functionId, args->buffer, args->used, records});
      }
      break;
    case PYLFFDC_EXIT_VALUE:
    case PYLFFDC_AFTER_EXIT_CALL:
      withValue = true;
      break;
    case PYLFFDC_BEFORE_EXIT_CALL:
    case PYLFFDC_EXIT:
      break;
    default:
      return;
  }
  pyl::writeOne(functionId, kind, withValue, value);
}

namespace pyl {

void ffdcWriteMark(uint32_t functionId, uint32_t kind) {
  if (!(ffdcFlagWord.load(std::memory_order_relaxed) & PYLFFDC_ON)) return;
  writeOne(functionId, kind, false, 0);
}

void ffdcWriteEntryMark(uint32_t functionId) { writeOne(functionId, PYLFFDC_ENTRY, false, 0); }

void ffdcWriteValue(uint32_t functionId, uint32_t kind, uint32_t value) {
  if (!(ffdcFlagWord.load(std::memory_order_relaxed) & PYLFFDC_ON)) return;
  writeOne(functionId, kind, true, value);
}

ExclusiveRing::ExclusiveRing() {
  error_ = ringMutex().wait();
  ok_ = error_ == 0;
  if (!ok_ || holdsRing) return;
  outer_ = true;
  holdsRing = true;
  // Closed first: the owner's index is not in the gate until it is back.
  ring.gate.fetch_or(kClosed, std::memory_order_acq_rel);
  if (WriterSlot* owner = ring.owner.load(std::memory_order_relaxed)) {
    ring.owner.store(nullptr, std::memory_order_relaxed);
    barrierOnAllThreads();
    waitForWriters();
    setNextIndex(static_cast<uint32_t>(owner->cursor - ring.records));
  }
  waitForWriters();
}

ExclusiveRing::~ExclusiveRing() {
  if (!ok_) return;
  if (outer_) {
    holdsRing = false;
    const uint64_t gate = ring.gate.load(std::memory_order_relaxed) & ~kClosed;
    ring.gate.store((gate + kOneGeneration) & ~kClosed, std::memory_order_release);
  }
  ringMutex().release();
}

PYLFFDCRECORD* ExclusiveRing::records() const { return ring.records; }

uint32_t ExclusiveRing::size() const { return ring.size.load(std::memory_order_relaxed); }

void ExclusiveRing::replace(PYLFFDCRECORD* records, uint32_t size) {
  ring.records = records;
  ring.size.store(size, std::memory_order_relaxed);
  // Registered as the trace starts, mostly before the process has more
  // threads: with more, the kernel waits for a grace period (15 to 50 ms on
  // a busy machine), which the first owner's take would wait for in the
  // middle of a call.
  if (records && size != 0) barrierRegistered();
}

void ExclusiveRing::forgetRuns() {
  ring.lastWriter.store(nullptr, std::memory_order_relaxed);
  ring.run.store(0, std::memory_order_relaxed);
  ring.runToOwn.store(kFirstRunToOwn, std::memory_order_relaxed);
}

uint32_t ExclusiveRing::nextIndex() const {
  return static_cast<uint32_t>(ring.gate.load(std::memory_order_relaxed) & kIndexMask);
}

void ExclusiveRing::setNextIndex(uint32_t index) {
  const uint64_t gate = ring.gate.load(std::memory_order_relaxed);
  ring.gate.store((gate & ~kIndexMask) | index, std::memory_order_relaxed);
}

}  // namespace pyl
