/*
 * Builds an io_uring with raw system calls, maps its shared memory and keeps one multishot poll on
 * a socket in it. watch() sets all this up and ends in arm(), which submits the poll. From then on
 * marked() only reads shared words, while take() consumes the completions and calls arm() again
 * once the poll has ended. When setup or arming fails, close() returns the object to its unwatched
 * state, from which watch() can start afresh.
 */
#include "arrival_ring.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace mqsc {
namespace {

constexpr uint32_t kSubmissions = 2;
// Arrivals between two takes fit without the kernel keeping them aside.
constexpr uint32_t kCompletions = 64;
constexpr uint64_t kWatchTag = 1;

int setup(io_uring_params& params) {
  return static_cast<int>(syscall(__NR_io_uring_setup, kSubmissions, &params));
}

int enter(int ring, uint32_t submit, uint32_t flags) {
  return static_cast<int>(syscall(__NR_io_uring_enter, ring, submit, 0, flags, nullptr, 0));
}

template <class T>
T* at(void* base, uint32_t offset) {
  return reinterpret_cast<T*>(static_cast<uint8_t*>(base) + offset);
}

uint32_t loadAcquire(const uint32_t* word) { return __atomic_load_n(word, __ATOMIC_ACQUIRE); }
void storeRelease(uint32_t* word, uint32_t value) {
  __atomic_store_n(word, value, __ATOMIC_RELEASE);
}

}  // namespace

// Has to cope with a half-built ring, as watch() calls it after a failed step: hence the null and
// -1 checks. The watched socket is only forgotten, not closed.
void ArrivalRing::close() {
  if (sqes_) munmap(sqes_, sqesBytes_);
  if (rings_) munmap(rings_, ringsBytes_);
  if (ring_ >= 0) ::close(ring_);
  ring_ = fd_ = -1;
  rings_ = nullptr;
  sqes_ = nullptr;
  armed_ = rearmed_ = false;
}

bool ArrivalRing::watch(int fd) {
  close();
  if (fd < 0) return false;
  io_uring_params params{};
  // Arrivals only set the flag until the ring's thread next enters the
  // kernel: no interrupt of a thread that looks.
  params.flags = IORING_SETUP_CQSIZE | IORING_SETUP_COOP_TASKRUN | IORING_SETUP_TASKRUN_FLAG;
  params.cq_entries = kCompletions;
  ring_ = setup(params);
  if (ring_ < 0 || !(params.features & IORING_FEAT_SINGLE_MMAP)) {
    close();
    return false;
  }
  // One mapping serves both rings, so it must reach the end of whichever array lies further: 64
  // completions of 16 bytes, for instance, end 1024 bytes past cq_off.cqes.
  ringsBytes_ = std::max(params.sq_off.array + params.sq_entries * sizeof(uint32_t),
                         params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
  rings_ = mmap(nullptr, ringsBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring_,
                IORING_OFF_SQ_RING);
  if (rings_ == MAP_FAILED) {
    rings_ = nullptr;
    close();
    return false;
  }
  sqesBytes_ = params.sq_entries * sizeof(io_uring_sqe);
  void* sqes = mmap(nullptr, sqesBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring_,
                    IORING_OFF_SQES);
  if (sqes == MAP_FAILED) {
    close();
    return false;
  }
  sqes_ = static_cast<io_uring_sqe*>(sqes);
  sqHead_ = at<uint32_t>(rings_, params.sq_off.head);
  sqTail_ = at<uint32_t>(rings_, params.sq_off.tail);
  sqFlags_ = at<uint32_t>(rings_, params.sq_off.flags);
  sqArray_ = at<uint32_t>(rings_, params.sq_off.array);
  sqMask_ = *at<uint32_t>(rings_, params.sq_off.ring_mask);
  cqHead_ = at<uint32_t>(rings_, params.cq_off.head);
  cqTail_ = at<uint32_t>(rings_, params.cq_off.tail);
  cqMask_ = *at<uint32_t>(rings_, params.cq_off.ring_mask);
  cqes_ = at<io_uring_cqe>(rings_, params.cq_off.cqes);
  fd_ = fd;
  if (!arm()) {
    close();
    return false;
  }
  return true;
}

// The tail counts on without wrapping to the ring's size; the mask picks the slot, so with two
// entries a tail of 5 uses slot 1.
bool ArrivalRing::arm() {
  const uint32_t tail = *sqTail_;
  io_uring_sqe& sqe = sqes_[tail & sqMask_];
  std::memset(&sqe, 0, sizeof sqe);
  sqe.opcode = IORING_OP_POLL_ADD;
  sqe.fd = fd_;
  sqe.poll32_events = POLLIN;
  sqe.len = IORING_POLL_ADD_MULTI;
  sqe.user_data = kWatchTag;
  sqArray_[tail & sqMask_] = tail & sqMask_;
  // Published only after the entry is filled in, or the kernel could read a stale one.
  storeRelease(sqTail_, tail + 1);
  armed_ = enter(ring_, 1, 0) == 1;
  return armed_;
}

bool ArrivalRing::marked() const {
  if (!armed_) return false;
  return rearmed_ || (loadAcquire(sqFlags_) & (IORING_SQ_TASKRUN | IORING_SQ_CQ_OVERFLOW)) != 0 ||
         loadAcquire(cqTail_) != *cqHead_;
}

void ArrivalRing::take() {
  if (ring_ < 0) return;
  // Completions the kernel kept aside (the ring was full) come back with
  // the pending work; the watch may have ended with them.
  if (loadAcquire(sqFlags_) & IORING_SQ_CQ_OVERFLOW) enter(ring_, 0, IORING_ENTER_GETEVENTS);
  uint32_t head = *cqHead_;
  const uint32_t tail = loadAcquire(cqTail_);
  bool ended = false;
  // Compared with != because the counters wrap: head 4294967295 and tail 1 still give two turns.
  for (; head != tail; ++head) {
    const io_uring_cqe& cqe = cqes_[head & cqMask_];
    // A completion without the MORE flag is the poll's last.
    if (cqe.user_data == kWatchTag && !(cqe.flags & IORING_CQE_F_MORE)) ended = true;
  }
  // Hands the slots back to the kernel, so it must follow the last read of them.
  storeRelease(cqHead_, head);
  rearmed_ = false;
  if (!ended) return;
  if (arm())
    rearmed_ = true;
  else
    close();
}

}  // namespace mqsc
