#include "session_registry.h"

#include <map>
#include <mutex>

namespace mqsc {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<uint32_t, std::unique_ptr<BrokerSession>> sessions;
};

// Every look-up takes the lock: a per-thread memo would be thread-local
// storage of a library the core unloads at terminate, which the address
// sanitizer's leak scan at exit trips over.
Registry& registry() {
  static Registry sessions;
  return sessions;
}

}  // namespace

BrokerSession& sessionFor(uint32_t connection) {
  Registry& sessions = registry();
  std::lock_guard lock(sessions.mutex);
  auto& session = sessions.sessions[connection];
  if (!session) session = std::make_unique<BrokerSession>();
  return *session;
}

BrokerSession* existingSession(uint32_t connection) {
  Registry& sessions = registry();
  std::lock_guard lock(sessions.mutex);
  auto found = sessions.sessions.find(connection);
  if (found == sessions.sessions.end()) return nullptr;
  return found->second.get();
}

void endSession(uint32_t connection) {
  Registry& sessions = registry();
  std::unique_ptr<BrokerSession> ending;
  {
    std::lock_guard lock(sessions.mutex);
    auto found = sessions.sessions.find(connection);
    if (found == sessions.sessions.end()) return;
    ending = std::move(found->second);
    sessions.sessions.erase(found);
  }
  // Closed outside the lock: closing waits for the broker.
}

}  // namespace mqsc
