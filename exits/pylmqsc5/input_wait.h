// Waits for the broker's next bytes on the connection's socket. A process
// that sleeps in poll is woken slowly on a virtual machine, and the broker
// answers a publish or an acknowledgement in 90 to 180 us; so a wait first
// looks without sleeping, for up to kSpinBound, giving the CPU to any
// process that wants it between looks, and sleeps after. It does not spin
// where the process may run on one CPU only (it would hold the CPU the
// broker's answer needs), for a kind of wait whose last answer took longer
// than the bound (a reader whose queue stays empty sleeps at once), nor
// for a number of waits after a spin that ran behind another process (the
// CPUs are busy; the number doubles each time, and halves with a spin that
// is answered).
// The spin counts against the wait's timeout.
#pragma once

#include <sys/time.h>

#include <array>
#include <chrono>
#include <cstdint>

namespace mqsc {

inline constexpr std::chrono::microseconds kSpinBound{250};

// What a wait waits for: each kind keeps its own record of answers.
enum class Await : uint8_t {
  Confirm,   // a publisher confirm
  Commit,    // a transaction's commit answer
  Delivery,  // a message for a get
  Rest,      // the rest of a frame or message on its way
};

class InputWait {
 public:
  // Reads the CPUs the process may run on; at each connection.
  void reset();
  // false when nothing came in time (null: no limit); interrupted, true.
  bool wait(int fd, const timeval* timeout, Await what);
  // The process may run on more than one CPU, as read at reset().
  bool spins() const { return spins_; }
  // The last wait of the kind was answered within the bound (or there was
  // none yet).
  bool answeredQuickly(Await what) const { return quick_[static_cast<size_t>(what)]; }

 private:
  bool spins_ = false;
  std::array<bool, 4> quick_{true, true, true, true};
  // Waits that sleep at once, and how many the next spin that runs behind
  // another process sets.
  uint32_t skips_ = 0;
  uint32_t backoff_ = 0;
};

}  // namespace mqsc
