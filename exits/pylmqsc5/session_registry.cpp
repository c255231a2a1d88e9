#include "session_registry.h"

#include <atomic>
#include <map>
#include <mutex>

namespace mqsc {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<uint32_t, std::unique_ptr<BrokerSession>> sessions;
  // Moves whenever a session ends, so no thread keeps one it found before.
  std::atomic<uint64_t> endings{0};
};

Registry& registry() {
  static Registry sessions;
  return sessions;
}

// The session a thread found last: a connection's calls come from its own
// thread, one after another, and each call looks its session up.
struct LastFound {
  uint32_t connection = 0;
  BrokerSession* session = nullptr;
  uint64_t endings = 0;
};
thread_local LastFound lastFound;

BrokerSession* remembered(Registry& sessions, uint32_t connection) {
  const LastFound& last = lastFound;
  if (last.session && last.connection == connection &&
      last.endings == sessions.endings.load(std::memory_order_acquire))
    return last.session;
  return nullptr;
}

void remember(Registry& sessions, uint32_t connection, BrokerSession* session) {
  lastFound = {connection, session, sessions.endings.load(std::memory_order_relaxed)};
}

}  // namespace

BrokerSession& sessionFor(uint32_t connection) {
  Registry& sessions = registry();
  if (BrokerSession* session = remembered(sessions, connection)) return *session;
  std::lock_guard lock(sessions.mutex);
  auto& session = sessions.sessions[connection];
  if (!session) session = std::make_unique<BrokerSession>();
  remember(sessions, connection, session.get());
  return *session;
}

BrokerSession* existingSession(uint32_t connection) {
  Registry& sessions = registry();
  if (BrokerSession* session = remembered(sessions, connection)) return session;
  std::lock_guard lock(sessions.mutex);
  auto found = sessions.sessions.find(connection);
  if (found == sessions.sessions.end()) return nullptr;
  remember(sessions, connection, found->second.get());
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
    sessions.endings.fetch_add(1, std::memory_order_release);
  }
  // Closed outside the lock: closing waits for the broker.
}

}  // namespace mqsc
