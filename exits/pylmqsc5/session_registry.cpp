#include "session_registry.h"

#include <map>
#include <mutex>

namespace mqsc {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<uint32_t, std::unique_ptr<BrokerSession>> sessions;
};

Registry& registry() {
  static Registry sessions;
  return sessions;
}

}  // namespace

BrokerSession& sessionFor(uint32_t connection) {
  std::lock_guard lock(registry().mutex);
  auto& session = registry().sessions[connection];
  if (!session) session = std::make_unique<BrokerSession>();
  return *session;
}

BrokerSession* existingSession(uint32_t connection) {
  std::lock_guard lock(registry().mutex);
  auto found = registry().sessions.find(connection);
  return found == registry().sessions.end() ? nullptr : found->second.get();
}

void endSession(uint32_t connection) {
  std::unique_ptr<BrokerSession> ending;
  {
    std::lock_guard lock(registry().mutex);
    auto found = registry().sessions.find(connection);
    if (found == registry().sessions.end()) return;
    ending = std::move(found->second);
    registry().sessions.erase(found);
  }
  // Closed outside the lock: closing waits for the broker.
}

}  // namespace mqsc
