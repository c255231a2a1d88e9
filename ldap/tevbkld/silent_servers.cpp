/*
 * Holds one table for the whole process, guarded by a mutex, of when each silent server's waiting
 * time ends. Reports of silence set that time, forgetting removes it, and serversInTurn uses it to
 * order a list.
 */
#include "silent_servers.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "saq/bss1.h"

namespace tevbkld {
namespace {

struct SilentServers {
  std::mutex mutex;
  std::map<std::string, int64_t> until;  // host:port -> end of the while, seconds
};

// Never destroyed: handles of other threads may look at it during exit.
SilentServers& silentServers() {
  static auto* servers = new SilentServers;
  return *servers;
}

// The scheme is not part of the key, so URLs differing only in it share an entry.
std::string keyOf(const ServerAddress& server) {
  return server.host + ":" + std::to_string(server.port);
}

}  // namespace

void rememberSilentServer(const ServerAddress& server) {
  SilentServers& servers = silentServers();
  std::lock_guard<std::mutex> lock(servers.mutex);
  // A repeated report overwrites the end: silence noted at 1000 lasts until 1060.
  servers.until[keyOf(server)] = static_cast<int64_t>(BSS1_GetTime()) + kSilentServerSeconds;
}

void forgetSilentServer(const ServerAddress& server) {
  SilentServers& servers = silentServers();
  std::lock_guard<std::mutex> lock(servers.mutex);
  servers.until.erase(keyOf(server));
}

std::vector<ServerAddress> serversInTurn(std::string_view list) {
  std::vector<ServerAddress> answering;
  std::vector<ServerAddress> silent;
  const auto now = static_cast<int64_t>(BSS1_GetTime());
  SilentServers& servers = silentServers();
  std::lock_guard<std::mutex> lock(servers.mutex);
  size_t cursor = 0;
  while (auto server = nextServer(list, cursor)) {
    const auto found = servers.until.find(keyOf(*server));
    bool isSilent = false;
    if (found != servers.until.end()) {
      // With an end of 1060 the server is silent at 1059 but not at 1060, when its entry is
      // removed.
      isSilent = found->second > now;
      if (!isSilent) servers.until.erase(found);
    }
    (isSilent ? silent : answering).push_back(std::move(*server));
  }
  // If only a is silent, a, b, c becomes b, c, a. No server is left out, even when all are silent.
  answering.insert(answering.end(), silent.begin(), silent.end());
  return answering;
}

}  // namespace tevbkld
