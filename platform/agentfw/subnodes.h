// The subnodes an agent has made known: registrations and withdrawals wait
// until the agent sends them, then the endpoint lists the subnodes.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace agentfw {

struct Subnode {
  std::string name;
  std::string affinity;
  std::string product;
  std::string version;
};

// Bounds of what an agent hands in; longer texts are refused.
inline constexpr size_t kMaxSubnodeName = 64;
inline constexpr size_t kMaxSubnodeAffinity = 64;
inline constexpr size_t kMaxSubnodeProduct = 16;
inline constexpr size_t kMaxSubnodeVersion = 16;
inline constexpr size_t kMaxPendingSubnodes = 1024;
inline constexpr size_t kMaxSubnodes = 16384;

class SubnodeRegistry {
 public:
  static SubnodeRegistry& get();

  // False when a text is missing, empty (name) or too long, or too many
  // changes wait.
  bool queueRegister(const char* name, const char* affinity, const char* product,
                     const char* version);
  bool queueDeregister(const char* name);
  // Applies the waiting changes in order; false when a registration found
  // the list full (that one is dropped).
  bool send();
  // The published subnodes by name.
  std::vector<Subnode> list();
  void resetForTesting();

 private:
  struct Change {
    bool withdraw = false;
    Subnode subnode;
  };
  std::mutex mutex_;
  std::vector<Change> pending_;
  std::vector<Subnode> published_;  // sorted by name
};

}  // namespace agentfw
