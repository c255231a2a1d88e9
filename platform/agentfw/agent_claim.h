// One agent of a name per agent folder: a start holds <agent>.lock there
// (an exclusive lock the kernel lets go when the process ends, however it
// ends) for as long as it runs, so a second start beside it is refused
// before it writes the <agent>.port and <agent>.token the first one's
// clients read. A lock left by a killed agent is free: the next start takes
// it over.
#pragma once

#include <memory>
#include <string>

namespace agentfw {

class AgentClaim {
 public:
  // Makes the agent's folder when missing (0700) and takes the claim. Null
  // with `error` set when the folder is not the agent's user's alone, the
  // lock cannot be made, or another agent of the name holds it (the error
  // names its process and port; *heldByOther is then set when given).
  static std::unique_ptr<AgentClaim> take(const std::string& agent, std::string& error,
                                          bool* heldByOther = nullptr);
  ~AgentClaim();
  AgentClaim(const AgentClaim&) = delete;
  AgentClaim& operator=(const AgentClaim&) = delete;

 private:
  AgentClaim(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

}  // namespace agentfw
