// Waits for the broker's next bytes on the connection's socket. A process
// that sleeps in poll is woken slowly on a virtual machine, so a wait
// learns when its kind of answer is due on this connection and sleeps
// until shortly before, looks without sleeping (giving the CPU to any
// process that wants it every few microseconds) through the time the
// answer usually comes, and sleeps after (oslayer/answer_pace.h). A look
// reads a mark in memory where the socket is watched (arrival_ring.h),
// and asks the socket only once bytes came. It does
// not look without sleeping where the process may run on one CPU only (it
// would hold the CPU the broker's answer needs), in a process with more
// than one broker connection (their threads looking at once would take
// the CPUs the broker and each other need), for a kind whose answers
// come irregularly or not yet learnt, nor for a number of waits after a
// look that ran behind another process (the CPUs are busy; the number
// doubles each time, and halves with a look that is answered). A wait
// also tells its kind's pace how long its thread worked since its last
// wait ended; once the thread's CPU share of its time passes what a waiter
// may take, its looks keep work and look within half of the cycle. The
// share is measured over periods of a few milliseconds: the thread's CPU
// clock is a system call, read once a period, not at every wait. Every
// part counts against the wait's timeout.
#pragma once

#include <pthread.h>
#include <sys/time.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "arrival_ring.h"
#include "oslayer/answer_pace.h"

namespace mqsc {

// The longest a wait looks without sleeping.
inline constexpr std::chrono::microseconds kSpinBound{250};

// What a wait waits for: each kind learns its own pace.
enum class Await : uint8_t {
  Confirm,   // a publisher confirm
  Commit,    // a transaction's commit answer
  Delivery,  // a message for a get
  Rest,      // the rest of a frame or message on its way
};

class InputWait {
 public:
  InputWait();
  ~InputWait() { countConnection(false); }
  InputWait(const InputWait&) = delete;
  InputWait& operator=(const InputWait&) = delete;
  // Reads the CPUs the process may run on, forgets the paces and watches
  // the connection's socket `fd` for the looks (-1 none): at each
  // connection. A wait reset with a socket counts as one of the process's
  // connections until it stops watching.
  void reset(int fd = -1);
  // Lets the socket go (a watched socket stays open while watched): before
  // the connection closes it.
  void stopWatching() {
    unwatch();
    countConnection(false);
  }
  // The looks read a mark in memory, not the socket (arrival_ring.h).
  bool looksInMemory() const { return watched_ >= 0; }
  // Takes the marks of the bytes that came: right before a read that
  // empties the socket, so that any mark after it is of bytes not read.
  void takeMarks() {
    if (watched_ >= 0) arrivals_.take();
  }
  // Nothing came since the marks were last taken (false when not
  // watched: then nobody knows).
  bool nothingCame() const { return watched_ >= 0 && arrivals_.watching() && !arrivals_.marked(); }
  // false when nothing came in time (null: no limit); a signal does not
  // end it. `empty`: the caller just found the socket empty (a read
  // without waiting), so the wait does not look at once. A `cancellable`
  // wait also ends, false, once the process's cancel of waits is raised
  // (oslayer/wait_cancel.h).
  bool wait(int fd, const timeval* timeout, Await what, bool empty = false,
            bool cancellable = false);
  // The process may run on more than one CPU, as read at reset().
  bool spins() const { return spins_; }
  // The process's waits counted as its connections (reset with a socket).
  static uint32_t connections();
  // A wait may look without sleeping now: the process may run on several
  // CPUs and has no other connection. One that does not sleeps at once.
  bool looks() const { return spins_ && connections() <= 1; }
  // What the kind's waits learnt of its answers (a test may teach it).
  osl::AnswerPace& pace(Await what) { return *paces_[static_cast<size_t>(what)]; }
  // The waiting thread's measured CPU share of its time, in thousandths;
  // -1 not measured yet.
  int64_t cpuShare() const { return share_; }

 private:
  void unwatch() {
    arrivals_.watch(-1);
    watched_ = -1;
  }
  void countConnection(bool connected);
  bool spins_ = false;
  bool counted_ = false;
  ArrivalRing arrivals_;
  int watched_ = -1;
  std::array<std::unique_ptr<osl::AnswerPace>, 4> paces_;
  // Waits that sleep at once, and how many the next look that runs behind
  // another process sets.
  uint32_t skips_ = 0;
  uint32_t backoff_ = 0;
  // When the wait that last waited ended, and on which thread; none since
  // reset() while `waited_` is false.
  bool waited_ = false;
  std::chrono::steady_clock::time_point lastEnd_{};
  pthread_t lastThread_{};
  // The waiting thread's CPU share of its time, in thousandths, smoothed
  // over periods of some milliseconds; -1 not measured yet. The period
  // began at `periodStart_`, with the thread's CPU clock at `periodCpu_`.
  void noteShare(std::chrono::steady_clock::time_point now);
  int64_t share_ = -1;
  int64_t periodCpu_ = -1;
  std::chrono::steady_clock::time_point periodStart_{};
};

}  // namespace mqsc
