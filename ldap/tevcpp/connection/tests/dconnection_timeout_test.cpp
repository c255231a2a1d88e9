// The operation time-out of a direct connection, against servers that take
// the connection and then say nothing: a socket that is never read, and a
// real slapd stopped with SIGSTOP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ldap.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "slapd_test/silent_server.h"
#include "slapd_test/slapd_server.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/search_results.h"

namespace {

constexpr int kTimeoutClassic = 0x55;
constexpr int kServerDownClassic = 0x51;

// A search of the monitor entry; its failure, if any.
Failure searchMonitor(DConnection& connection) {
  DException* error = nullptr;
  SearchResults* results =
      connection.search("cn=Monitor", DSCOPE_BASE, "objectclass=*", nullptr, false, &error);
  if (results != nullptr) connection.deleteObject(results);
  return take(connection, error);
}

TEST(OperationTimeout, AServerThatNeverAnswersFailsTheConnectsBind) {
  slapd_test::SilentServer silent;
  DConnection connection;
  connection.setOperationTimeout(1);
  DException* error = nullptr;
  connection.connect("127.0.0.1", silent.port(), &error);
  const Failure failure = take(connection, error);
  EXPECT_EQ(failure.code, DEXC_AUTHENTICATE) << failure.text;
  EXPECT_EQ(failure.ldap, kTimeoutClassic) << failure.text;
}

// A listening socket whose accept queue is full: the kernel answers no
// further handshake, so a connect waits.
class FullListener {
 public:
  FullListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 0) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 4; ++i) {
      const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
      fillers_.push_back(filler);
    }
  }
  ~FullListener() {
    for (const int filler : fillers_) close(filler);
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

TEST(OperationTimeout, AConnectThatGetsNoHandshakeFails) {
  FullListener full;
  ASSERT_GT(full.port(), 0);
  DConnection connection;
  connection.setOperationTimeout(1);
  DException* error = nullptr;
  connection.connect("127.0.0.1", full.port(), &error);
  const Failure failure = take(connection, error);
  EXPECT_EQ(failure.code, DEXC_CONNECT) << failure.text;
  EXPECT_FALSE(connection.isConnected());
}

TEST(OperationTimeout, AFrozenServerFailsTheSearchWhetherTheBoundCameBeforeOrAfter) {
  for (const bool beforeConnect : {true, false}) {
    slapd_test::SlapdServer server;
    DConnection connection;
    if (beforeConnect) connection.setOperationTimeout(2);
    DException* error = nullptr;
    connection.connect("127.0.0.1", server.port(), &error);
    ASSERT_EQ(error, nullptr) << take(connection, error).text;
    if (!beforeConnect) connection.setOperationTimeout(2);
    EXPECT_EQ(searchMonitor(connection).code, 0) << beforeConnect;
    server.freeze();
    const Failure failure = searchMonitor(connection);
    EXPECT_EQ(failure.code, DEXC_SEARCH) << beforeConnect << " " << failure.text;
    // The answer's wait runs out (time-out), or, when the request itself
    // met the network bound on its way out, libldap says the server is
    // gone: a frozen server gives either, by the moment it froze.
    EXPECT_TRUE(failure.ldap == kTimeoutClassic || failure.ldap == kServerDownClassic)
        << failure.ldap << " " << failure.text;
    connection.disconnect(&error);
    take(connection, error);
  }
}

}  // namespace
