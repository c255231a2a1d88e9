#include "shared/shared_state.h"

#include <sched.h>

#include <climits>
#include <cstring>
#include <ctime>

#include "oslayer/futex_word.h"
#include "oslayer/robust_mutex.h"
#include "shared/shared_memory.h"
#include "shared/waiter_table.h"

namespace mqs {

namespace {
constexpr uint32_t kSlots = 256;
constexpr uint32_t kReady = 0x53594E34;  // "SYN4": set up and usable
// A write transaction holds its lock for some tens of microseconds; the
// table of held messages is changed in one or two.
constexpr int64_t kWriterSpinMicros = 50;
constexpr int64_t kClaimsSpinMicros = 10;
// How long a flush waits for a transaction under way, so that its commit
// shares the flush: a few transactions' time, far less than a flush.
constexpr int64_t kGatherMicros = 100;

int64_t monotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace

struct SharedState::Layout {
  uint32_t magic;
  uint32_t slots;
  pthread_mutex_t writer;
  pthread_mutex_t flusher;
  uint64_t durableCommits;
  uint64_t flushedCommits;
  uint64_t flushes;          // log flushes made so far
  uint32_t writerBusy;       // 1 while a writer holds the write lock
  uint32_t words[kSlots];    // gets that found the waiter table full
  uint32_t waiters[kSlots];  // sleep on these
  WaiterTable table;
  pthread_mutex_t claimsLock;
  uint64_t removals;  // deletes of held messages committed so far
  uint64_t queueDrops;
  ClaimTable claims;
};

namespace {

constexpr size_t kFileSize = 512 * 1024;
static_assert(sizeof(SharedState::Layout) <= kFileSize);

}  // namespace

SharedState::SharedState(const std::string& path) {
  osl::MappedFile::SetUp how;
  how.leastBytes = kFileSize;
  how.usable = [](void* data, size_t) {
    const Layout& layout = *static_cast<const Layout*>(data);
    return __atomic_load_n(&layout.magic, __ATOMIC_ACQUIRE) == kReady && layout.slots == kSlots;
  };
  how.freshBytes = kFileSize;
  how.fill = [](void* data, size_t) {
    Layout& layout = *static_cast<Layout*>(data);
    osl::initRobustMutex(&layout.writer);
    osl::initRobustMutex(&layout.flusher);
    osl::initRobustMutex(&layout.claimsLock);
    layout.slots = kSlots;
    __atomic_store_n(&layout.magic, kReady, __ATOMIC_RELEASE);
  };
  file_ = mapShared(path, how);
  layout_ = static_cast<Layout*>(file_.data());
}

SharedState::~SharedState() = default;

void SharedState::lockWriter() {
  lockRobustSoon(&layout_->writer, kWriterSpinMicros);
  __atomic_store_n(&layout_->writerBusy, 1, __ATOMIC_RELEASE);
}

void SharedState::unlockWriter() {
  __atomic_store_n(&layout_->writerBusy, 0, __ATOMIC_RELEASE);
  pthread_mutex_unlock(&layout_->writer);
}

uint64_t SharedState::noteDurableCommit() {
  return __atomic_add_fetch(&layout_->durableCommits, 1, __ATOMIC_SEQ_CST);
}

void SharedState::flushThrough(uint64_t number, const std::function<void()>& flush) {
  if (__atomic_load_n(&layout_->flushedCommits, __ATOMIC_ACQUIRE) >= number) return;
  lockRobust(&layout_->flusher);
  struct Unlock {
    pthread_mutex_t* mutex;
    ~Unlock() { pthread_mutex_unlock(mutex); }
  } unlock{&layout_->flusher};
  if (__atomic_load_n(&layout_->flushedCommits, __ATOMIC_ACQUIRE) >= number) return;
  // A transaction under way (of any process) commits in a moment, most
  // likely one that waits for the disk too: the flush waits for it, briefly,
  // so one flush serves both. A writer that died holding the lock leaves
  // the flag set; the wait is bounded.
  const int64_t until = monotonicMicros() + kGatherMicros;
  while (__atomic_load_n(&layout_->writerBusy, __ATOMIC_ACQUIRE) != 0 && monotonicMicros() < until)
    sched_yield();
  // Every commit counted so far has written its log frames: one flush now
  // makes them all durable.
  const uint64_t covered = __atomic_load_n(&layout_->durableCommits, __ATOMIC_ACQUIRE);
  flush();
  __atomic_add_fetch(&layout_->flushes, 1, __ATOMIC_ACQ_REL);
  __atomic_store_n(&layout_->flushedCommits, covered, __ATOMIC_RELEASE);
}

uint64_t SharedState::flushes() const {
  return __atomic_load_n(&layout_->flushes, __ATOMIC_ACQUIRE);
}

bool SharedState::seemsHeld(int64_t sequence) const { return layout_->claims.holds(sequence); }

uint64_t SharedState::removalsSeen() const {
  return __atomic_load_n(&layout_->removals, __ATOMIC_ACQUIRE);
}

uint64_t SharedState::queueDrops() const {
  return __atomic_load_n(&layout_->queueDrops, __ATOMIC_ACQUIRE);
}

void SharedState::noteQueueDrop() { __atomic_add_fetch(&layout_->queueDrops, 1, __ATOMIC_ACQ_REL); }

Claims::Claims(SharedState& state) : state_(state), table_(&state.layout_->claims) {
  // A holder that died may have left an entry half moved.
  if (lockRobustSoon(&state_.layout_->claimsLock, kClaimsSpinMicros)) table_->rebuild();
}

Claims::~Claims() { pthread_mutex_unlock(&state_.layout_->claimsLock); }

uint64_t Claims::removals() const { return state_.removalsSeen(); }

void Claims::noteRemoval() { __atomic_add_fetch(&state_.layout_->removals, 1, __ATOMIC_ACQ_REL); }

// FNV-1a: the same slot in every process.
uint32_t SharedState::slotOf(std::string_view queue) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : queue) hash = (hash ^ c) * 16777619u;
  return hash % kSlots;
}

void SharedState::signal(std::string_view queue, uint32_t messages) {
  const uint32_t slot = slotOf(queue);
  __atomic_add_fetch(&layout_->words[slot], 1, __ATOMIC_SEQ_CST);
  if (__atomic_load_n(&layout_->waiters[slot], __ATOMIC_SEQ_CST) != 0)
    osl::futexWake(&layout_->words[slot], INT_MAX);
  layout_->table.wake(WaiterTable::keyOf(queue), messages);
}

QueueWait::QueueWait(SharedState& state, std::string_view queue, bool selective)
    : state_(state),
      queue_(queue),
      key_(WaiterTable::keyOf(queue)),
      entry_(state.layout_->table.take(key_, selective)) {}

QueueWait::~QueueWait() {
  if (entry_ >= 0 && state_.layout_->table.release(entry_)) state_.layout_->table.wake(key_, 1);
}

void QueueWait::arm() {
  SharedState::Layout& layout = *state_.layout_;
  armed_ = entry_ >= 0
               ? layout.table.arm(entry_)
               : __atomic_load_n(&layout.words[SharedState::slotOf(queue_)], __ATOMIC_SEQ_CST);
}

bool QueueWait::sleep(int64_t millis) {
  SharedState::Layout& layout = *state_.layout_;
  if (entry_ >= 0) return layout.table.sleep(entry_, armed_, millis);
  const uint32_t slot = SharedState::slotOf(queue_);
  if (millis > 0) {
    __atomic_add_fetch(&layout.waiters[slot], 1, __ATOMIC_SEQ_CST);
    osl::futexWait(&layout.words[slot], armed_, millis);
    __atomic_sub_fetch(&layout.waiters[slot], 1, __ATOMIC_SEQ_CST);
  }
  return __atomic_load_n(&layout.words[slot], __ATOMIC_SEQ_CST) != armed_;
}

}  // namespace mqs
