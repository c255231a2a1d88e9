// The benchmarks' plain rabbitmq-c peers against the run's throw-away broker.
#include <amqp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "rabbitmq_test/broker_server.h"
#include "rabbitmq_test/plain_connection.h"
#include "vela_test/peer_processes.h"
#include "vela_test/shell_command.h"

namespace {

// Leaves a request in the peers' request queue, as a run whose client or
// server failed does: its reply queue is long gone.
void leaveARequest(const rabbitmq_test::BrokerSettings& broker) {
  amqp_connection_state_t connection = rabbitmq_test::openPlainConnection(broker);
  amqp_queue_declare(connection, 1, amqp_cstring_bytes("bench.requests"), 0, 1, 0, 0,
                     amqp_empty_table);
  ASSERT_EQ(amqp_get_rpc_reply(connection).reply_type, AMQP_RESPONSE_NORMAL);
  amqp_basic_properties_t properties{};
  properties._flags =
      AMQP_BASIC_REPLY_TO_FLAG | AMQP_BASIC_CORRELATION_ID_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG;
  properties.delivery_mode = 1;
  properties.reply_to = amqp_cstring_bytes("bench.reply.gone");
  properties.correlation_id = amqp_cstring_bytes("0");
  ASSERT_EQ(
      amqp_basic_publish(connection, 1, amqp_empty_bytes, amqp_cstring_bytes("bench.requests"), 0,
                         0, &properties, amqp_cstring_bytes("an earlier run's request")),
      AMQP_STATUS_OK);
  amqp_connection_close(connection, AMQP_REPLY_SUCCESS);
  amqp_destroy_connection(connection);
}

// A request an earlier run left in the queue is not served in place of one
// of this run's: the server would end with one of the client's requests
// unanswered, and every later run the same way.
TEST(BrokerPeers, ARequestAnEarlierRunLeftTakesNoneOfThisRunsAnswers) {
  const rabbitmq_test::BrokerSettings& broker = rabbitmq_test::BrokerServer::shared();
  rabbitmq_test::exportSettings(broker);
  leaveARequest(broker);
  ASSERT_FALSE(HasFatalFailure());
  // A folder of this run's own: an earlier run's output says "ready" too.
  std::string made = ::testing::TempDir() + "broker-peers.XXXXXX";
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const std::string folder = made;
  vela_test::PeerProcesses peers(folder);
  const std::string port = std::to_string(broker.port);
  const pid_t server = peers.start(
      "peer-server", {BROKER_PEERS_DIR "/broker_server", "-P", port, "-t", "1", "-n", "3"});
  ASSERT_TRUE(vela_test::waitUntil([&] {
    return vela_test::fileContents(folder + "/peer-server.out").find("ready") != std::string::npos;
  })) << vela_test::fileContents(folder + "/peer-server.out");
  const pid_t client =
      peers.start("peer-client", {BROKER_PEERS_DIR "/broker_client", "-P", port, "-n", "3"});
  const int clientStatus = peers.finish(client);
  const std::string said = vela_test::fileContents(folder + "/peer-client.out");
  EXPECT_TRUE(WIFEXITED(clientStatus) && WEXITSTATUS(clientStatus) == 0) << said;
  EXPECT_NE(said.find("sent 3, answered 3, lost 0"), std::string::npos) << said;
  const int serverStatus = peers.finish(server);
  EXPECT_TRUE(WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0)
      << vela_test::fileContents(folder + "/peer-server.out");
  std::filesystem::remove_all(folder);
}

// A client whose request no server answers stops at that first lost
// response: its run has failed, and every later request would wait in vain.
TEST(BrokerPeers, AClientStopsAtItsFirstLostResponse) {
  const rabbitmq_test::BrokerSettings& broker = rabbitmq_test::BrokerServer::shared();
  rabbitmq_test::exportSettings(broker);
  std::string made = ::testing::TempDir() + "broker-peers.XXXXXX";
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const std::string folder = made;
  vela_test::PeerProcesses peers(folder);
  const pid_t client = peers.start("peer-client", {BROKER_PEERS_DIR "/broker_client", "-P",
                                                   std::to_string(broker.port), "-n", "3"});
  const int clientStatus = peers.finish(client);
  const std::string said = vela_test::fileContents(folder + "/peer-client.out");
  EXPECT_TRUE(WIFEXITED(clientStatus) && WEXITSTATUS(clientStatus) == 1) << said;
  EXPECT_NE(said.find("sent 1, answered 0, lost 1, refused 0, failed 0"), std::string::npos)
      << said;
  std::filesystem::remove_all(folder);
}

}  // namespace
