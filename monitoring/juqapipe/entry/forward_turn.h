// Forwarding starts take turns: there is one forwarding file and one
// answer file, so a second start that wrote while the agent read the first
// one's file would replace it unheard, or take its answer away.
#pragma once

#include <chrono>
#include <string>

namespace juq {

class ForwardTurn {
 public:
  // Waits at most `bound` for the turn, on a lock file beside the
  // forwarding file at `forwardPath` (made owner-only when missing).
  ForwardTurn(const std::string& forwardPath, std::chrono::milliseconds bound);
  ~ForwardTurn();
  ForwardTurn(const ForwardTurn&) = delete;
  ForwardTurn& operator=(const ForwardTurn&) = delete;

  bool taken() const { return fd_ >= 0; }
  // Why the turn was not taken.
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  std::string why_;
};

}  // namespace juq
