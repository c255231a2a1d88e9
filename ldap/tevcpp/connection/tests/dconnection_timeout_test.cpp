// The operation time-out of a direct connection, against servers that take
// the connection and then say nothing: a socket that is never read, and a
// real slapd stopped with SIGSTOP.
#include <gtest/gtest.h>
#include <ldap.h>

#include <string>

#include "slapd_test/silent_server.h"
#include "slapd_test/slapd_server.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/search_results.h"

namespace {

constexpr int kTimeoutClassic = 0x55;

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
    EXPECT_EQ(failure.ldap, kTimeoutClassic) << failure.text;
    connection.disconnect(&error);
    take(connection, error);
  }
}

}  // namespace
