/*
 * Operates the mapped file through which processes exclude each other as writers, mark messages as
 * held and wake sleeping gets. The constructor maps the file and a magic word publishes it; later
 * the counters are changed with atomics and the claim table under a lock of its own. A get builds
 * a QueueWait, arms it, looks at its queue and only then sleeps, so a signal between look and
 * sleep is not lost.
 */
#include "shared/shared_state.h"

#include <climits>

#include "oslayer/futex_word.h"
#include "oslayer/robust_mutex.h"
#include "oslayer/wait_cancel.h"
#include "shared/shared_layout.h"
#include "shared/shared_memory.h"

namespace mqs {

namespace {
constexpr uint32_t kReady = 0x53594E35;  // "SYN5": set up and usable
// A write transaction holds its lock for some tens of microseconds; the
// table of held messages is changed in one or two.
constexpr int64_t kWriterSpinMicros = 50;
constexpr int64_t kClaimsSpinMicros = 10;

constexpr size_t kFileSize = 512 * 1024;
static_assert(sizeof(SharedState::Layout) <= kFileSize);

}  // namespace

SharedState::SharedState(const std::string& path) {
  osl::MappedFile::SetUp how;
  how.leastBytes = kFileSize;
  how.usable = [](void* data, size_t) {
    const Layout& layout = *static_cast<const Layout*>(data);
    // Acquire pairs with the release store that ends `fill`: whoever reads kReady also sees the
    // initialized mutexes. A file with another slot count is refused, because slotOf would map
    // queues differently there.
    return __atomic_load_n(&layout.magic, __ATOMIC_ACQUIRE) == kReady &&
           layout.slots == kQueueSlots;
  };
  how.freshBytes = kFileSize;
  how.fill = [](void* data, size_t) {
    Layout& layout = *static_cast<Layout*>(data);
    osl::initRobustMutex(&layout.writer);
    for (pthread_mutex_t& slot : layout.commits.slots) osl::initRobustMutex(&slot);
    initFlushWaiters(layout.commits.waiters);
    osl::initRobustMutex(&layout.claimsLock);
    layout.lives.setUp();
    layout.slots = kQueueSlots;
    __atomic_store_n(&layout.magic, kReady, __ATOMIC_RELEASE);
  };
  file_ = mapShared(path, how);
  layout_ = static_cast<Layout*>(file_.data());
}

SharedState::~SharedState() = default;

void SharedState::lockWriter() {
  // A writer that died may have deleted a queue without counting it.
  if (lockRobustSoon(&layout_->writer, kWriterSpinMicros)) noteQueueDrop();
  // Set only with the lock held. A writer that dies leaves it at 1 until the next writer unlocks.
  __atomic_store_n(&layout_->writerBusy, 1, __ATOMIC_RELEASE);
}

void SharedState::unlockWriter() {
  // Cleared before the unlock; afterwards it could wipe out the 1 of the next writer.
  __atomic_store_n(&layout_->writerBusy, 0, __ATOMIC_RELEASE);
  pthread_mutex_unlock(&layout_->writer);
}

bool SharedState::seemsHeld(int64_t sequence) const { return layout_->claims.holds(sequence); }

uint32_t SharedState::committedTakes() const { return layout_->claims.committedCount(); }

uint64_t SharedState::removalsSeen() const {
  return __atomic_load_n(&layout_->removals, __ATOMIC_ACQUIRE);
}

uint64_t SharedState::queueDrops() const {
  return __atomic_load_n(&layout_->queueDrops, __ATOMIC_ACQUIRE);
}

void SharedState::noteQueueDrop() { __atomic_add_fetch(&layout_->queueDrops, 1, __ATOMIC_ACQ_REL); }

void SharedState::count(Operation operation) {
  Traffic& traffic = layout_->traffic;
  uint64_t& word = operation == Operation::Put   ? traffic.puts
                   : operation == Operation::Get ? traffic.gets
                                                 : traffic.commits;
  // Relaxed is enough, as no other data is ordered by these counts.
  __atomic_add_fetch(&word, 1, __ATOMIC_RELAXED);
}

SharedState::Traffic SharedState::traffic() const {
  const Traffic& traffic = layout_->traffic;
  return Traffic{__atomic_load_n(&traffic.puts, __ATOMIC_RELAXED),
                 __atomic_load_n(&traffic.gets, __ATOMIC_RELAXED),
                 __atomic_load_n(&traffic.commits, __ATOMIC_RELAXED)};
}

// A file found usable skips `fill`, and that test does not look at this table, so it is checked
// here. The second check, under the write lock, keeps two processes from both setting it up.
LifeTable& SharedState::lives() {
  LifeTable& table = layout_->lives;
  if (!table.isSetUp()) {
    WriterLock setting(*this);
    if (!table.isSetUp()) table.setUp();
  }
  return table;
}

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
  // Bytes are hashed unsigned, so names with high bytes do not depend on the signedness of char.
  for (unsigned char c : queue) hash = (hash ^ c) * 16777619u;
  return hash % kQueueSlots;
}

void SharedState::signalSlot(uint32_t slot) {
  // The word moves before the waiters are counted, while a sleeper counts itself before the futex
  // compares the word. So either the sleeper is seen here and woken, or it finds the word changed:
  // armed at 7, it meets 8 and does not sleep.
  __atomic_add_fetch(&layout_->words[slot], 1, __ATOMIC_SEQ_CST);
  if (__atomic_load_n(&layout_->waiters[slot], __ATOMIC_SEQ_CST) != 0)
    osl::futexWake(&layout_->words[slot], INT_MAX);
}

// Gets of the queue may sleep on the slot's word or in the table, so both are woken.
void SharedState::signal(std::string_view queue, uint32_t messages) {
  signalSlot(slotOf(queue));
  layout_->table.wake(WaiterTable::keyOf(queue), messages);
}

// `queue` is kept as a view, so the name must outlive the wait. key_ is declared before entry_,
// whose initializer uses it.
QueueWait::QueueWait(SharedState& state, std::string_view queue, bool selective, bool cancellable)
    : state_(state),
      queue_(queue),
      key_(WaiterTable::keyOf(queue)),
      entry_(state.layout_->table.take(key_, selective)),
      cancellable_(cancellable) {}

QueueWait::~QueueWait() {
  if (entry_ >= 0 && state_.layout_->table.release(entry_)) state_.layout_->table.wake(key_, 1);
}

void QueueWait::arm() {
  SharedState::Layout& layout = *state_.layout_;
  armed_ = entry_ >= 0
               ? layout.table.arm(entry_)
               : __atomic_load_n(&layout.words[SharedState::slotOf(queue_)], __ATOMIC_SEQ_CST);
}

void QueueWait::nudge() {
  if (entry_ >= 0)
    state_.layout_->table.wakeEntry(entry_);
  else
    state_.signalSlot(SharedState::slotOf(queue_));
}

bool QueueWait::sleep(int64_t millis, osl::AnswerPace& pace, bool endsWait) {
  SharedState::Layout& layout = *state_.layout_;
  if (entry_ >= 0) return layout.table.sleep(entry_, armed_, millis, pace, cancellable_, endsWait);
  const uint32_t slot = SharedState::slotOf(queue_);
  // With no time left, or waits already cancelled, the sleep is skipped and only the comparison
  // below answers.
  if (millis > 0 && !(cancellable_ && osl::waitsCancelled())) {
    __atomic_add_fetch(&layout.waiters[slot], 1, __ATOMIC_SEQ_CST);
    // The two sleeps take different units: 20 ms goes to the cancellable one as 20000.
    if (cancellable_)
      osl::sleepUnlessCancelled(&layout.words[slot], armed_, millis * 1000);
    else
      osl::futexWait(&layout.words[slot], armed_, millis);
    __atomic_sub_fetch(&layout.waiters[slot], 1, __ATOMIC_SEQ_CST);
  }
  // The word decides, not how the sleep ended: a signal that races with the timeout still gives
  // true, and a cancel alone gives false.
  return __atomic_load_n(&layout.words[slot], __ATOMIC_SEQ_CST) != armed_;
}

}  // namespace mqs
