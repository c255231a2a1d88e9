#include "httpdoor/door_guard.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "httpdoor/last_answer.h"
#include "httpdoor/peer_owner.h"
#include "vela_test/other_user_clients.h"
#include "vela_test/poll_within.h"

namespace {

struct Listener {
  explicit Listener(const httpdoor::DoorLimits& limits) : guard(limits) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    daemon =
        guard.start(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL,
                    &Listener::handle, this, &Listener::completed, this,
                    reinterpret_cast<const sockaddr*>(&address));
    if (daemon != nullptr) port = guard.port();
  }
  ~Listener() { guard.stop(); }

  static MHD_Result handle(void* self, MHD_Connection* connection, const char* url, const char*,
                           const char*, const char*, size_t* size, void** state) {
    auto& listener = *static_cast<Listener*>(self);
    if (*state == nullptr) {
      listener.guard.headerArrived(connection);
      {
        std::lock_guard<std::mutex> hold(listener.mutex);
        listener.asked.emplace_back(url);
      }
      *state = self;
      return MHD_YES;
    }
    if (*size != 0) {
      *size = 0;
      return MHD_YES;
    }
    static_cast<Listener*>(self)->guard.bodyArrived(connection);
    static char body[] = "ok";
    MHD_Response* response = MHD_create_response_from_buffer(2, body, MHD_RESPMEM_PERSISTENT);
    const MHD_Result queued = httpdoor::queueLastAnswer(connection, 200, response);
    MHD_destroy_response(response);
    return queued;
  }
  static void completed(void* self, MHD_Connection* connection, void**,
                        MHD_RequestTerminationCode) {
    static_cast<Listener*>(self)->guard.requestEnded(connection);
  }

  // The addresses asked so far, in order.
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> hold(mutex);
    return asked;
  }
  unsigned connections() const {
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
    return info != nullptr ? info->num_connections : 0;
  }

  httpdoor::DoorGuard guard;
  MHD_Daemon* daemon = nullptr;
  uint16_t port = 0;
  std::mutex mutex;
  std::vector<std::string> asked;
};

// A connection that has sent `bytes`; -1 when it could not.
int sent(uint16_t port, const std::string& bytes) {
  const int socket = vela_test::connectToLoopback(port);
  if (socket < 0) return -1;
  if (send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(bytes.size())) {
    close(socket);
    return -1;
  }
  return socket;
}

// Reads until the answer's body or the end of the stream; the bytes read.
std::string readAnswer(int socket) {
  std::string got;
  char chunk[512];
  while (got.find("\r\n\r\nok") == std::string::npos) {
    const ssize_t read = recv(socket, chunk, sizeof chunk, 0);
    if (read <= 0) break;
    got.append(chunk, static_cast<size_t>(read));
  }
  return got;
}

struct SilentClient {
  int requestsFirst;  // answered before the client falls silent
  uint64_t mostSweeps;
};

class DoorGuardIdle : public ::testing::TestWithParam<SilentClient> {};

// The sweeper sleeps until the next header deadline: a client that sends
// nothing is closed at its deadline, and the sweeper passes only for the
// deadlines and the connection's start, not every fraction of a second.
TEST_P(DoorGuardIdle, SweepsOnlyAtDeadlines) {
  httpdoor::DoorLimits limits;
  limits.headerDeadline = std::chrono::seconds(2);
  Listener listener(limits);
  ASSERT_NE(listener.daemon, nullptr);
  const int socket = vela_test::connectToLoopback(listener.port);
  ASSERT_GE(socket, 0) << std::strerror(errno);
  for (int i = 0; i < GetParam().requestsFirst; ++i) {
    const std::string request = "GET /x HTTP/1.1\r\nHost: here\r\n\r\n";
    ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    EXPECT_NE(readAnswer(socket).find("200"), std::string::npos);
  }
  // The guard ends the silent connection: the stream ends.
  char byte;
  EXPECT_EQ(recv(socket, &byte, 1, 0), 0);
  close(socket);
  EXPECT_LE(listener.guard.sweeps(), GetParam().mostSweeps);
}

INSTANTIATE_TEST_SUITE_P(Clients, DoorGuardIdle,
                         ::testing::Values(SilentClient{0, 3}, SilentClient{1, 4}));

// The kernel names the owner of a local client's socket.
TEST(PeerOwner, ALoopbackClientIsItsUser) {
  Listener listener{httpdoor::DoorLimits{}};
  ASSERT_NE(listener.daemon, nullptr);
  const int socket = vela_test::connectToLoopback(listener.port);
  ASSERT_GE(socket, 0) << std::strerror(errno);
  sockaddr_in mine{};
  socklen_t length = sizeof mine;
  ASSERT_EQ(getsockname(socket, reinterpret_cast<sockaddr*>(&mine), &length), 0);
  sockaddr_in theirs{};
  length = sizeof theirs;
  ASSERT_EQ(getpeername(socket, reinterpret_cast<sockaddr*>(&theirs), &length), 0);
  EXPECT_EQ(httpdoor::localPeerOwner(mine, theirs), geteuid());
  // A port nobody holds names no one.
  sockaddr_in nobody = mine;
  nobody.sin_port = htons(1);
  EXPECT_EQ(httpdoor::localPeerOwner(nobody, theirs), std::nullopt);
  close(socket);
}

// All local clients come from loopback: another user holding every
// connection its share allows, and asking for more, leaves this user's in.
TEST(DoorGuardClients, AnotherLocalUserKeepsOnlyItsShare) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  httpdoor::DoorLimits limits;
  limits.headerDeadline = std::chrono::seconds(120);
  Listener listener(limits);
  ASSERT_NE(listener.daemon, nullptr);
  vela_test::OtherUserClients other(65534, 65534, listener.port, 12);
  ASSERT_EQ(other.opened(), 12);
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(30), [&] {
    return other.closedByServer() == 4;
  })) << other.closedByServer();
  const int socket = vela_test::connectToLoopback(listener.port);
  ASSERT_GE(socket, 0) << std::strerror(errno);
  const std::string request = "GET /x HTTP/1.1\r\nHost: here\r\n\r\n";
  ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  EXPECT_NE(readAnswer(socket).find("200"), std::string::npos);
  close(socket);
  EXPECT_EQ(other.closedByServer(), 4) << "the share of the other user stays held";
}

// A client over its share is refused before the daemon takes it: its
// request is never read, and it holds none of the daemon's slots.
TEST(DoorGuardClients, AConnectionOverItsShareNeverReachesTheDaemon) {
  httpdoor::DoorLimits limits;
  limits.perAddress = 2;
  limits.headerDeadline = std::chrono::seconds(60);
  Listener listener(limits);
  ASSERT_NE(listener.daemon, nullptr);
  // Two requests whose bodies are awaited hold the share.
  const std::string waiting = " HTTP/1.1\r\nHost: here\r\nContent-Length: 2\r\n\r\n";
  const int first = sent(listener.port, "POST /held1" + waiting);
  const int second = sent(listener.port, "POST /held2" + waiting);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(
      vela_test::within(std::chrono::seconds(20), [&] { return listener.seen().size() == 2; }));
  const int over = sent(listener.port, "GET /over HTTP/1.1\r\nHost: here\r\n\r\n");
  ASSERT_GE(over, 0);
  EXPECT_EQ(readAnswer(over), "");
  EXPECT_EQ(listener.connections(), 2u);
  close(over);
  // With its share freed, the same client is served again.
  ASSERT_EQ(send(first, "ok", 2, MSG_NOSIGNAL), 2);
  EXPECT_NE(readAnswer(first).find("200"), std::string::npos);
  close(first);
  ASSERT_TRUE(
      vela_test::within(std::chrono::seconds(20), [&] { return listener.connections() == 1; }));
  const int after = sent(listener.port, "GET /after HTTP/1.1\r\nHost: here\r\n\r\n");
  ASSERT_GE(after, 0);
  EXPECT_NE(readAnswer(after).find("200"), std::string::npos);
  close(after);
  close(second);
  const std::vector<std::string> seen = listener.seen();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "/over"), 0) << "the refused request was read";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "/after"), 1);
}

// Each answer is the connection's last: a second request on it is not
// read past the judgement of its header.
TEST(DoorGuardAnswers, AnAnswerEndsItsConnection) {
  Listener listener{httpdoor::DoorLimits{}};
  ASSERT_NE(listener.daemon, nullptr);
  const std::string request = "GET /one HTTP/1.1\r\nHost: here\r\n\r\n";
  const int socket = sent(listener.port, request + "GET /two HTTP/1.1\r\nHost: here\r\n\r\n");
  ASSERT_GE(socket, 0);
  std::string got;
  char chunk[512];
  for (ssize_t read; (read = recv(socket, chunk, sizeof chunk, 0)) > 0;)
    got.append(chunk, static_cast<size_t>(read));
  close(socket);
  EXPECT_EQ(got.rfind("HTTP/1.1 200 ", 0), 0u) << got;
  EXPECT_NE(got.find("Connection: close\r\n"), std::string::npos) << got;
  EXPECT_EQ(got.find("HTTP/1.1", 1), std::string::npos) << got;
  EXPECT_EQ(listener.seen(), std::vector<std::string>{"/one"});
}

// The loopback address at `port`.
sockaddr_in loopbackAt(uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  return to;
}

// The process may open descriptors numbered below `most` only, until
// restored or the end of the scope.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t most) {
    if (getrlimit(RLIMIT_NOFILE, &before_) != 0) return;
    rlimit lowered = before_;
    lowered.rlim_cur = most;
    lowered_ = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~DescriptorLimit() { restore(); }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

  bool lowered() const { return lowered_; }
  void restore() {
    if (lowered_) setrlimit(RLIMIT_NOFILE, &before_);
    lowered_ = false;
  }

 private:
  rlimit before_{};
  bool lowered_ = false;
};

// A wait on the sockets that fails for good (here more of them than the
// process may open) stops the listening, said, instead of leaving a door
// that takes connections nobody answers.
TEST(DoorGuardGate, AFailedWaitStopsTheListeningAndSaysSo) {
  Listener listener{httpdoor::DoorLimits{}};
  ASSERT_NE(listener.daemon, nullptr);
  ASSERT_TRUE(listener.guard.listening());
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(client, 0);
  const sockaddr_in to = loopbackAt(listener.port);
  testing::internal::CaptureStderr();
  DescriptorLimit none(1);
  ASSERT_TRUE(none.lowered());
  // The connection wakes the gate, which can take it on no descriptor and
  // may then wait on no more than one. On a busy machine the gate's thread
  // may reach its first wait only now and stop before the connection comes
  // or while it is half made: then the connection is refused or reset,
  // which is as sound.
  const int connected = connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  const int connectError = errno;
  const bool stopped =
      vela_test::within(std::chrono::seconds(20), [&] { return !listener.guard.listening(); });
  none.restore();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(connected == 0 || connectError == ECONNREFUSED || connectError == ECONNRESET)
      << std::strerror(connectError);
  EXPECT_TRUE(stopped);
  EXPECT_NE(said.find("httpdoor: port " + std::to_string(listener.port) + " stopped listening"),
            std::string::npos)
      << said;
  // The waiting client is let go, and a new one refused.
  char byte;
  if (connected == 0) {
    EXPECT_LE(recv(client, &byte, 1, 0), 0);
  }
  close(client);
  EXPECT_LT(vela_test::connectToLoopback(listener.port), 0);
}

// Out of descriptors, the gate cannot take a waiting connection; it leaves
// the listening socket for a while instead of waking on it again at once,
// and still closes a held connection at its deadline.
TEST(DoorGuardGate, OutOfDescriptorsTheGateDoesNotSpin) {
  httpdoor::DoorLimits limits;
  limits.headerDeadline = std::chrono::seconds(1);
  Listener listener(limits);
  ASSERT_NE(listener.daemon, nullptr);
  const int held = sent(listener.port, "GET /x");
  ASSERT_GE(held, 0);
  const timeval patience{20, 0};
  setsockopt(held, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  // Taken in the order they came: once a later one is answered, the gate
  // holds the first.
  const int later = sent(listener.port, "GET /y HTTP/1.1\r\nHost: here\r\n\r\n");
  ASSERT_GE(later, 0);
  EXPECT_NE(readAnswer(later).find("200"), std::string::npos);
  close(later);
  const int waiting = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(waiting, 0);
  const sockaddr_in to = loopbackAt(listener.port);
  rusage start{};
  getrusage(RUSAGE_SELF, &start);
  // Room for the gate's three waits, none for a new descriptor.
  DescriptorLimit three(3);
  ASSERT_TRUE(three.lowered());
  const int connected = connect(waiting, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  char byte;
  const ssize_t got = recv(held, &byte, 1, 0);
  const bool waitedOut = got < 0 && errno == EAGAIN;
  three.restore();
  rusage end{};
  getrusage(RUSAGE_SELF, &end);
  ASSERT_EQ(connected, 0) << std::strerror(errno);
  // Closed (reset: its bytes were never read) at its deadline.
  EXPECT_LE(got, 0);
  EXPECT_FALSE(waitedOut) << "the held connection was not closed at its deadline";
  const auto micros = [](const timeval& t) { return t.tv_sec * 1000000L + t.tv_usec; };
  const long used =
      micros(end.ru_utime) + micros(end.ru_stime) - micros(start.ru_utime) - micros(start.ru_stime);
  // A gate woken at once again and again would burn the second it waited.
  EXPECT_LT(used, 400 * 1000L) << used << " microseconds of CPU";
  close(held);
  // With descriptors again, the waiting connection is taken.
  const std::string request = "GET /later HTTP/1.1\r\nHost: here\r\n\r\n";
  ASSERT_EQ(send(waiting, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  EXPECT_NE(readAnswer(waiting).find("200"), std::string::npos);
  close(waiting);
}

}  // namespace
