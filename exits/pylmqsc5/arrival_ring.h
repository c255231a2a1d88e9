// Marks in memory that bytes came on a socket, so that a wait that looks
// without sleeping reads a word instead of asking the kernel at every turn.
// A kernel completion ring (io_uring) watches the socket with a poll that
// stays armed; each arrival sets the ring's pending-work flag (and, once
// the watching thread next enters the kernel, a completion). A mark says
// that bytes came since the marks were last taken, not that they are still
// there: the caller asks the socket before it believes one. Where the
// kernel offers no such ring (too old, or refused to the process) nothing
// is watched and the caller asks the socket at each look.
#pragma once

#include <linux/io_uring.h>

#include <cstddef>
#include <cstdint>

namespace mqsc {

class ArrivalRing {
 public:
  ArrivalRing() = default;
  ~ArrivalRing() { close(); }
  ArrivalRing(const ArrivalRing&) = delete;
  ArrivalRing& operator=(const ArrivalRing&) = delete;

  // Watches `fd` from now on (-1: nothing); false when it cannot.
  bool watch(int fd);
  bool watching() const { return armed_; }
  // Bytes came since the last take(); a read of memory only. Until the
  // take after a watch was armed again, bytes may have come unmarked: it
  // says they did.
  bool marked() const;
  // Takes the marks the ring holds; a watch the kernel ended (an error, a
  // full ring, the watching thread's end) is armed again. Costs a system
  // call only then.
  void take();

 private:
  void close();
  bool arm();

  int ring_ = -1;
  int fd_ = -1;
  bool armed_ = false;
  bool rearmed_ = false;
  void* rings_ = nullptr;
  size_t ringsBytes_ = 0;
  io_uring_sqe* sqes_ = nullptr;
  size_t sqesBytes_ = 0;
  // In the shared mapping.
  uint32_t* sqHead_ = nullptr;
  uint32_t* sqTail_ = nullptr;
  uint32_t* sqFlags_ = nullptr;
  uint32_t* sqArray_ = nullptr;
  uint32_t sqMask_ = 0;
  uint32_t* cqHead_ = nullptr;
  uint32_t* cqTail_ = nullptr;
  uint32_t cqMask_ = 0;
  io_uring_cqe* cqes_ = nullptr;
};

}  // namespace mqsc
