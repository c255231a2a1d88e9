// Frames that need no answer (acknowledgements, the publishes of a unit,
// consumers started or ended without waiting) wait in the kernel until the
// exit next waits for the broker, and then go out together: one TCP segment
// where each frame would cost the broker a read of its own. The kernel
// sends corked bytes after 200 ms at the latest.
#pragma once

namespace mqsc {

class OutputCork {
 public:
  // A new connection's socket, sending at once.
  void attach(int fd);
  // Frames sent from now on wait for flush().
  void hold();
  // What waits goes out now; call before waiting for an answer.
  void flush();

 private:
  void set(bool on);

  int fd_ = -1;
  bool held_ = false;
};

}  // namespace mqsc
