#include "httpdoor/door_guard.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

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

  static MHD_Result handle(void* self, MHD_Connection* connection, const char*, const char*,
                           const char*, const char*, size_t*, void** state) {
    if (*state == nullptr) {
      static_cast<Listener*>(self)->guard.headerArrived(connection);
      *state = self;
      return MHD_YES;
    }
    static_cast<Listener*>(self)->guard.bodyArrived(connection);
    static char body[] = "ok";
    MHD_Response* response = MHD_create_response_from_buffer(2, body, MHD_RESPMEM_PERSISTENT);
    const MHD_Result queued = MHD_queue_response(connection, 200, response);
    MHD_destroy_response(response);
    return queued;
  }
  static void completed(void* self, MHD_Connection* connection, void**,
                        MHD_RequestTerminationCode) {
    static_cast<Listener*>(self)->guard.requestEnded(connection);
  }

  httpdoor::DoorGuard guard;
  MHD_Daemon* daemon = nullptr;
  uint16_t port = 0;
};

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

}  // namespace
