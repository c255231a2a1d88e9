// The control client against a connector's control element running as a
// process of its own: the status check, single actions and a connector
// that does not answer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "connector_directory.h"
#include "vela_test/peer_processes.h"
#include "yixshr/yix_client_connector.h"

namespace {

constexpr int32_t kWaitMillis = 10000;

class ControlExchange : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yix-control-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", VELA_CONTROL_DATA_DIR "/fixture_directory.txt", 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    directory_ = yix_test::makePlainConnectorDirectory(yix_test::Backend::File);
    peers_.emplace(folder_);
  }
  void TearDown() override {
    peers_.reset();
    std::filesystem::remove_all(folder_);
  }
  pid_t startPeer(int requests) {
    const pid_t pid =
        peers_->start("peer", {CONTROL_PEER, "CTLSERVER", "YixCon1", std::to_string(requests)});
    EXPECT_TRUE(peers_->waitForOutput(pid, "peer", "ready\n", std::chrono::seconds(60)))
        << peers_->output("peer");
    return pid;
  }
  void expectPeerDone(pid_t pid) {
    const int status = peers_->finish(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("peer");
  }

  std::string folder_;
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
  std::optional<vela_test::PeerProcesses> peers_;
};

TEST_F(ControlExchange, StatusThenActionsOfEveryLevel) {
  const pid_t peer = startPeer(5);
  ClientConnector client("1");
  ASSERT_EQ(client.GetErrorCode(), 0) << client.GetStatusErrorText();
  testing::internal::CaptureStdout();
  const bool connected = client.Connect(kWaitMillis, "CTLCLIENT");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(connected) << client.GetStatusErrorText() << peers_->output("peer");
  EXPECT_STREQ(client.getDisplayName(), "1");
  EXPECT_STREQ(client.GetNode(), "peerhost");
  urdConnectorConfig* config = client.getConfig();
  EXPECT_EQ(config->GetState(), yixStateRun);
  ASSERT_EQ(config->getNumDispatchers(), 1);

  EXPECT_TRUE(client.Command(YIXC_PAUSE_DISPATCHER, kWaitMillis, "D1", nullptr))
      << client.GetStatusErrorText();
  EXPECT_TRUE(client.Command(YIXC_PAUSE_COMPONENT, kWaitMillis, "D1", "S1"))
      << client.GetStatusErrorText();
  // A dispatcher code without a dispatcher sends nothing.
  EXPECT_FALSE(client.Command(YIXC_STOP_DISPATCHER, kWaitMillis, "", ""));
  EXPECT_EQ(client.GetErrorCode(), 104);
  EXPECT_STREQ(client.GetStatusErrorText(), "Operational error: Incorrect mixture of arguments.\n");
  // The purge is acknowledged like the other actions.
  EXPECT_TRUE(client.Command(YIXC_RUN_GARBAGE, kWaitMillis, nullptr, nullptr))
      << client.GetStatusErrorText();
  // A status command replaces the reported dispatchers.
  EXPECT_TRUE(client.Command(YIXC_CONNECTOR_STATUS, kWaitMillis, nullptr, nullptr))
      << client.GetStatusErrorText();
  EXPECT_EQ(config->getNumDispatchers(), 1);
  expectPeerDone(peer);
  EXPECT_EQ(peers_->output("peer"),
            "ready\n"
            "got YixCon1 CONNECTOR_STATUS - - -\n"
            "got YixCon1 DISPATCHER_CONTROL D1 PAUSE_DISPATCHER -\n"
            "got YixCon1 DISPATCHER_CONTROL D1 COMPONENT_CONTROL PAUSE_COMPONENT\n"
            "got YixCon1 RUN_GARBAGE - - -\n"
            "got YixCon1 CONNECTOR_STATUS - - -\n");
}

TEST_F(ControlExchange, AConnectorThatDoesNotAnswerIsNotRunning) {
  ClientConnector client("YixCon1");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(client.Connect(1000, "CTLCLIENT"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nConnector does not appear to be running.\n(Or did not respond in the time "
            "allocated).\n");
  EXPECT_EQ(client.GetErrorCode(), 100);
  EXPECT_STREQ(client.getDisplayName(), "");
}

}  // namespace
