#include "httpdoor/door_guard.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "first_line_gate.h"
#include "httpdoor/address_escapes.h"
#include "httpdoor/peer_owner.h"

namespace httpdoor {
namespace {

// A local client is its user, wherever it connects from; another one its
// address. A connection the kernel cannot place counts with its address.
std::string clientOf(const sockaddr_in& peer, int socket) {
  if (peer.sin_family != AF_INET) return "unknown";
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (socket >= 0 && getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
      local.sin_family == AF_INET)
    if (const std::optional<uid_t> owner = localPeerOwner(peer, local))
      return "user " + std::to_string(*owner);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return text;
}

std::string clientOf(MHD_Connection* connection, int socket) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr || info->client_addr->sa_family != AF_INET)
    return "unknown";
  sockaddr_in peer{};
  std::memcpy(&peer, info->client_addr, sizeof peer);
  return clientOf(peer, socket);
}

}  // namespace

DoorGuard::DoorGuard(const DoorLimits& limits) : limits_(limits), sweeper_([this] { sweep(); }) {}

DoorGuard::~DoorGuard() {
  stop();
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
    sweeperRaised_ = true;
  }
  wake_.notify_all();
  sweeper_.join();
}

void DoorGuard::stop() {
  // No hand-over is under way once the gate is gone.
  gate_.reset();
  if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

namespace {

// A non-blocking listening socket bound to the IPv4 address; -1 when it
// cannot be had.
int listenOn(const struct sockaddr* address, uint16_t& port) {
  if (address == nullptr || address->sa_family != AF_INET) return -1;
  const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listening < 0) return -1;
  const int on = 1;
  setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (bind(listening, address, sizeof(sockaddr_in)) != 0 || listen(listening, SOMAXCONN) != 0 ||
      getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    close(listening);
    return -1;
  }
  port = ntohs(bound.sin_port);
  return listening;
}

}  // namespace

MHD_Daemon* DoorGuard::start(unsigned flags, MHD_AccessHandlerCallback handler,
                             void* handlerArgument, MHD_RequestCompletedCallback completed,
                             void* completedArgument, const struct sockaddr* address) {
  uint16_t port = 0;
  const int listening = listenOn(address, port);
  if (listening < 0) return nullptr;
  daemon_ = MHD_start_daemon(
      flags | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC, 0, nullptr, nullptr, handler, handlerArgument,
      MHD_OPTION_NOTIFY_COMPLETED, completed, completedArgument, MHD_OPTION_NOTIFY_CONNECTION,
      &DoorGuard::notify, this, MHD_OPTION_CONNECTION_TIMEOUT, limits_.idleSeconds,
      MHD_OPTION_CONNECTION_LIMIT, limits_.connections, MHD_OPTION_URI_LOG_CALLBACK,
      &DoorGuard::addressArrived, this, MHD_OPTION_END);
  if (daemon_ == nullptr) {
    close(listening);
    return nullptr;
  }
  FirstLineGate::Limits held;
  held.held = limits_.connections;
  held.perClient = limits_.perAddress;
  held.deadline = limits_.headerDeadline;
  gate_ = std::make_unique<FirstLineGate>(
      listening, held, [](int socket, const sockaddr_in& peer) { return clientOf(peer, socket); },
      [this](const FirstLineGate::Taken& taken) {
        handOver(taken.socket, taken.peer, taken.accepted);
      });
  if (!gate_->running()) {
    stop();
    return nullptr;
  }
  port_ = port;
  return daemon_;
}

void DoorGuard::handOver(int socket, const sockaddr_in& peer,
                         std::chrono::steady_clock::time_point accepted) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    handed_[socket] = accepted;
  }
  // The daemon closes the socket when it cannot take it.
  if (MHD_add_connection(daemon_, socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) !=
      MHD_YES) {
    std::lock_guard<std::mutex> hold(mutex_);
    handed_.erase(socket);
  }
}

void DoorGuard::notify(void* self, MHD_Connection* connection, void**,
                       MHD_ConnectionNotificationCode code) {
  auto& guard = *static_cast<DoorGuard*>(self);
  if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
    std::lock_guard<std::mutex> hold(guard.mutex_);
    // Before the socket is closed: the sweeper never touches a closed one.
    if (auto found = guard.connections_.find(connection); found != guard.connections_.end()) {
      guard.leave(found->second);
      guard.connections_.erase(found);
    }
    return;
  }
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  const int socket = info ? info->connect_fd : -1;
  // Asked of the kernel before the lock: no other connection waits on it.
  std::string client = clientOf(connection, socket);
  std::lock_guard<std::mutex> hold(guard.mutex_);
  Waiting& entry = guard.connections_[connection];
  entry.socket = socket;
  entry.client = std::move(client);
  guard.admit(entry);
  // The header's deadline counts from when the connection was taken.
  auto allowed = guard.limits_.headerDeadline;
  if (const auto handed = guard.handed_.find(socket); handed != guard.handed_.end()) {
    allowed -= std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - handed->second);
    guard.handed_.erase(handed);
  }
  guard.startClock(entry, std::max(allowed, std::chrono::milliseconds(0)));
}

void DoorGuard::admit(Waiting& entry) {
  unsigned& held = clients_[entry.client];
  ++held;
  // Counted still, until the daemon closes it: the close gives the count back.
  if (held > limits_.perAddress && entry.socket >= 0) shutdown(entry.socket, SHUT_RDWR);
}

void DoorGuard::leave(const Waiting& entry) {
  const auto found = clients_.find(entry.client);
  if (found == clients_.end()) return;
  if (--found->second == 0) clients_.erase(found);
}

// Called with the request's address before the daemon decodes it; the
// request's own state stays the handler's (null until its first call).
void* DoorGuard::addressArrived(void* self, const char* address, MHD_Connection* connection) {
  auto& guard = *static_cast<DoorGuard*>(self);
  std::string bad = httpdoor::badEscape(address != nullptr ? address : "");
  std::lock_guard<std::mutex> hold(guard.mutex_);
  if (auto found = guard.connections_.find(connection); found != guard.connections_.end())
    found->second.badEscape = std::move(bad);
  return nullptr;
}

std::string DoorGuard::badEscape(MHD_Connection* connection) const {
  std::lock_guard<std::mutex> hold(mutex_);
  const auto found = connections_.find(connection);
  return found != connections_.end() ? found->second.badEscape : std::string();
}

// A later deadline raises no one: the sweeper, woken at the earlier plan,
// plans again.
void DoorGuard::startClock(Waiting& entry, std::chrono::milliseconds allowed) {
  entry.timed = true;
  entry.deadline = std::chrono::steady_clock::now() + allowed;
  raiseSweeperFor(entry.deadline);
}

void DoorGuard::headerArrived(MHD_Connection* connection) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (auto found = connections_.find(connection); found != connections_.end())
    startClock(found->second, limits_.bodyDeadline);
}

void DoorGuard::bodyArrived(MHD_Connection* connection) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (auto found = connections_.find(connection); found != connections_.end())
    found->second.timed = false;
}

void DoorGuard::requestEnded(MHD_Connection* connection) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (auto found = connections_.find(connection); found != connections_.end())
    startClock(found->second, limits_.headerDeadline);
}

void DoorGuard::raiseSweeperFor(std::chrono::steady_clock::time_point deadline) {
  if (deadline >= sweeperWakes_) return;
  sweeperRaised_ = true;
  wake_.notify_one();
}

uint64_t DoorGuard::sweeps() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return sweeps_;
}

void DoorGuard::sweep() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> hold(mutex_);
  while (!stopping_) {
    ++sweeps_;
    const auto now = Clock::now();
    auto next = Clock::time_point::max();
    for (auto& [connection, entry] : connections_) {
      if (!entry.timed || entry.socket < 0) continue;
      if (entry.deadline <= now) {
        // The daemon sees the end of the stream and closes the connection itself.
        shutdown(entry.socket, SHUT_RDWR);
        entry.timed = false;
      } else if (entry.deadline < next) {
        next = entry.deadline;
      }
    }
    // Nothing due wakes the sweeper: a deadline earlier than its plan raises it.
    sweeperWakes_ = next;
    sweeperRaised_ = false;
    const auto raised = [this] { return stopping_ || sweeperRaised_; };
    if (next == Clock::time_point::max())
      wake_.wait(hold, raised);
    else
      wake_.wait_until(hold, next, raised);
  }
}

}  // namespace httpdoor
