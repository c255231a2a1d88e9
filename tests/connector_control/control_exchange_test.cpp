// The control client against a connector's control element running as a
// process of its own: the status check, single actions and a connector
// that does not answer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connector_directory.h"
#include "vela_test/peer_processes.h"
#include "yixshr/yix_client_connector.h"
#include "yixshr/yix_server_connector.h"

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

// A name the connector could not read (its text, written out, longer than
// the reader takes) is not sent: the tool says why at once instead of
// waiting for an answer that never comes. One within the bound goes out.
TEST_F(ControlExchange, ARequestTheConnectorCannotReadIsNotSent) {
  const pid_t peer = startPeer(2);
  ClientConnector client("1");
  ASSERT_TRUE(client.Connect(kWaitMillis, "CTLCLIENT")) << client.GetStatusErrorText();
  const std::string fits(4000, 'D');
  EXPECT_TRUE(client.Command(YIXC_PAUSE_DISPATCHER, kWaitMillis, fits.c_str(), nullptr))
      << client.GetStatusErrorText();
  struct Unreadable {
    std::string dispatcher;
    std::string component;
  };
  // Each & is written as five characters.
  const Unreadable unreadable[] = {
      {std::string(5000, 'D'), ""}, {"D1", std::string(5000, 'S')}, {"D1", std::string(1000, '&')}};
  for (const Unreadable& u : unreadable) {
    const int32_t action = u.component.empty() ? YIXC_PAUSE_DISPATCHER : YIXC_PAUSE_COMPONENT;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(client.Command(action, kWaitMillis, u.dispatcher.c_str(), u.component.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: The request was not sent.\n Operational error: A name is too long for the "
              "connector to read the request.\n");
    EXPECT_EQ(client.GetErrorCode(), 104);
  }
  expectPeerDone(peer);
  EXPECT_EQ(peers_->output("peer"),
            "ready\n"
            "got YixCon1 CONNECTOR_STATUS - - -\n"
            "got YixCon1 DISPATCHER_CONTROL " +
                fits + " PAUSE_DISPATCHER -\n");
}

// A directory of one connector YixConBig: its dispatchers, each with the
// servers named.
std::string bigConnector(const std::vector<std::string>& dispatchers,
                         const std::vector<std::string>& servers) {
  std::string ldif =
      "dn: @ROOT@\nobjectclass: domain\ndc: @RDN@\n\n"
      "dn: cn=ctx,@ROOT@\nobjectclass: context\ncn: ctx\ncommonroot: @ROOT@\n\n"
      "dn: dc=Vela,@ROOT@\nobjectclass: domain\ndc: Vela\n\n"
      "dn: dc=Dictionary,dc=Vela,@ROOT@\nobjectclass: domain\ndc: Dictionary\n\n"
      "dn: cn=YixVelaConnectors,dc=Dictionary,dc=Vela,@ROOT@\nobjectclass: Dictionary\n"
      "cn: YixVelaConnectors\nentry: Connector1=YixConBig\n\n"
      "dn: cn=YixConBig,dc=Dictionary,dc=Vela,@ROOT@\nobjectclass: Dictionary\ncn: YixConBig\n"
      "entry: CommBS=ControlService\nentry: CommBE=CTLSERVER\n";
  const auto entry = [&](const std::string& name, const std::string& values) {
    ldif += "\ndn: cn=" + name +
            ",dc=Dictionary,dc=Vela,@ROOT@\nobjectclass: Dictionary\ncn: " + name + "\n" + values;
  };
  for (size_t i = 0; i < dispatchers.size(); ++i)
    ldif += "entry: Dispatcher" + std::to_string(i + 1) + "=" + dispatchers[i] + "\n";
  std::string members;
  for (size_t i = 0; i < servers.size(); ++i)
    members += "entry: Server" + std::to_string(i + 1) + "=" + servers[i] + "\n";
  for (const std::string& dispatcher : dispatchers) entry(dispatcher, members);
  for (size_t i = 0; i < servers.size(); ++i)
    entry(servers[i], "entry: VelaBE=BE" + std::to_string(i) + "\n");
  return ldif;
}

std::vector<std::string> names(char letter, int count, size_t length) {
  std::vector<std::string> made;
  for (int i = 0; i < count; ++i) {
    std::string name = letter + std::to_string(i);
    made.push_back(name + std::string(length - name.size(), 'x'));
  }
  return made;
}

// A status larger than the tools' reader takes, of very long names or very
// many components or dispatchers, still reads: its texts are cut, then the
// components and at last the dispatchers left out, and the connector can
// still be stopped.
TEST_F(ControlExchange, AStatusTooLargeForTheReaderIsCutToFitAndTheConnectorStops) {
  const struct {
    const char* what;
    std::vector<std::string> dispatchers;
    std::vector<std::string> servers;
    size_t listedDispatchers;
    size_t listedServers;  // of the first dispatcher
    size_t serverNameLength;
    const char* textBegins;
  } cases[] = {
      {"long name", {"D1"}, {std::string(5000, 'S')}, 1, 1, 512, ""},
      {"many servers", {"D1"}, names('S', 500, 200), 1, 0, 0, "[components left out"},
      {"many dispatchers", names('D', 800, 200), {"S1"}, 0, 0, 0, "[dispatchers left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string ldif = folder_ + "/big.ldif";
    std::ofstream(ldif) << bigConnector(c.dispatchers, c.servers);
    yix_test::ConfigurationSettings settings;
    settings.ldifFile = ldif;
    directory_ = yix_test::makeConnectorDirectory(yix_test::Backend::File, settings);
    const pid_t connector = peers_->start("big", {TEST_CONNECTOR, "YixConBig", "2"});
    ASSERT_TRUE(peers_->waitForOutput(connector, "big", "ready\n", std::chrono::seconds(60)))
        << peers_->output("big");
    ClientConnector client("Big");
    ASSERT_TRUE(client.Connect(kWaitMillis, "CTLCLIENT")) << client.GetStatusErrorText();
    urdConnectorConfig* config = client.getConfig();
    EXPECT_EQ(std::string(config->GetStatusText()).rfind(c.textBegins, 0), 0u)
        << config->GetStatusText();
    ASSERT_EQ(static_cast<size_t>(config->getNumDispatchers()), c.listedDispatchers);
    if (c.listedDispatchers > 0) {
      yixDispatcherConfig* first = nullptr;
      ASSERT_TRUE(config->getDispatcherConfig(0, &first));
      ASSERT_EQ(static_cast<size_t>(first->getNumServers()), c.listedServers);
      yixServerConfig* server = nullptr;
      if (c.listedServers > 0 && first->getServerConfig(0, &server)) {
        const std::string name = static_cast<const char*>(server->getName());
        EXPECT_EQ(name.size(), c.serverNameLength);
        EXPECT_EQ(name.substr(name.size() - 3), "...");
      }
    }
    EXPECT_TRUE(client.Command(YIXC_STOP_CONNECTOR, kWaitMillis, nullptr, nullptr))
        << client.GetStatusErrorText();
    const int status = peers_->finish(connector);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("big");
  }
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

// Puts a request text of our own to the control service and, with wait
// 0, finds whether an answer is already there.
class RawClient {
 public:
  RawClient() {
    PYLAPPDEF app{};
    app.Signature = PYLAPPDEF_SIGNATURE;
    app.Version = 3;
    std::snprintf(app.Name, sizeof app.Name, "CTLCLIENT");
    EXPECT_EQ(pylClientInitialize(&app, &handle_), 1);
  }
  ~RawClient() { pylTerminate(&handle_); }
  bool put(std::string text) {
    PYLSERVICE service{};
    service.Signature = PYLSERVICE_SIGNATURE;
    service.Version = 1;
    std::snprintf(service.ServiceName, sizeof service.ServiceName, "ControlService");
    PYLMSG message = yixDefaultMessage();
    message.Format = PYLFMT_STRING;
    message.MsgLen = static_cast<int32_t>(text.size());
    message.MsgBuffer.BufLen = static_cast<uint32_t>(text.size());
    message.MsgBuffer.pBuffer = text.data();
    PYLPUTOPT options = yixDefaultPutOptions();
    options.Options |= PYLPOPT_NOSYNC;
    theme_ = 0;
    return pylPutRequest(handle_, &service, &message, &options, nullptr, &theme_) == 1;
  }
  bool answered() {
    PYLMSG answer = yixDefaultMessage();
    PYLGETOPT options = yixGetOptions(PYLGOPT_AUTOALLOC, 0);
    if (!pylGetResponse(handle_, &answer, &options, nullptr, &theme_)) return false;
    pylFreeBuffer(handle_, &answer.MsgBuffer);
    return true;
  }

 private:
  HPYL handle_ = 0;
  HTHEME theme_ = 0;
};

std::string request(const std::string& name, const std::string& dispatcherAction) {
  std::string text = "<YIXC_Control_Request><Name>" + name + "</Name><Action>";
  if (dispatcherAction.empty()) return text + "CONNECTOR_STATUS</Action></YIXC_Control_Request>";
  return text + "DISPATCHER_CONTROL</Action><Dispatcher><Name>D1</Name><Action>" +
         dispatcherAction + "</Action></Dispatcher></YIXC_Control_Request>";
}

TEST_F(ControlExchange, TheTestConnectorAnswersAndActsOnEveryLevel) {
  const pid_t connector = peers_->start("connector", {TEST_CONNECTOR, "YixCon1", "12"});
  ASSERT_TRUE(peers_->waitForOutput(connector, "connector", "ready\n", std::chrono::seconds(60)))
      << peers_->output("connector");
  ClientConnector client("1");
  ASSERT_TRUE(client.Connect(kWaitMillis, "CTLCLIENT")) << client.GetStatusErrorText();
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_STREQ(client.GetNode(), host);
  EXPECT_STREQ(client.GetType(), "files");  // the external system's, inherited
  urdConnectorConfig* config = client.getConfig();
  ASSERT_EQ(config->getNumDispatchers(), 2);
  yixDispatcherConfig* d1 = nullptr;
  ASSERT_TRUE(config->getDispatcherConfig(0, &d1));
  EXPECT_STREQ(d1->getName(), "D1");
  EXPECT_EQ(d1->getNumServers(), 1);
  EXPECT_EQ(d1->getNumClients(), 1);
  EXPECT_EQ(d1->getNumSynchronizers(), 2);
  yixDispatcherConfig* d2 = nullptr;
  ASSERT_TRUE(config->getDispatcherConfig(1, &d2));
  EXPECT_EQ(d2->getNumServers(), 0);

  // Requests the connector ignores or cannot read get no answer; one for
  // another connector (two share the control element) is refused with
  // both names.
  const struct {
    std::string text;
    const char* line;
    bool answered;
  } taken[] = {
      {request("YixCon2", ""),
       "code 51 error 104\nOperational error: Invalid connector name sent expected YixCon1 got "
       "YixCon2.\n",
       true},
      {request("YixCon1", "stop_dispatcher"), "code 0 error 0\n", false},
      {request("YixCon1", "XDISPATCHER"), "code 0 error 103\n", false},
  };
  for (const auto& c : taken) {
    RawClient raw;
    ASSERT_TRUE(raw.put(c.text));
    EXPECT_TRUE(peers_->waitForOutput(connector, "connector", c.line, std::chrono::seconds(30)))
        << peers_->output("connector");
    EXPECT_EQ(raw.answered(), c.answered) << c.text;
  }

  // A dispatcher or component the connector does not have is refused
  // with an answer that says why, and that the configuration is read at
  // start (one added since is not yet known): the tool's wait does not
  // run out.
  constexpr int32_t kLongWait = 120000;
  const std::string readAtStart =
      " The connector reads its configuration when it starts: one added to the directory since "
      "is known after the connector is restarted.\n";
  const struct {
    int32_t command;
    const char* dispatcher;
    const char* component;
    std::string said;
  } unknown[] = {
      {YIXC_PAUSE_DISPATCHER, "D9", nullptr,
       "Operational error: Invalid Dispatcher [D9] requested." + readAtStart},
      {YIXC_PAUSE_COMPONENT, "D1", "S9",
       "Operational error: Invalid component name [S9] requested." + readAtStart},
  };
  for (const auto& c : unknown) {
    EXPECT_FALSE(client.Command(c.command, kLongWait, c.dispatcher, c.component));
    EXPECT_EQ(client.GetErrorCode(), YIXC_OPERATIONAL_ERROR);
    EXPECT_EQ(client.GetStatusErrorText(), c.said);
  }

  EXPECT_TRUE(client.Command(YIXC_PAUSE_COMPONENT, kWaitMillis, "D1", "S1"))
      << client.GetStatusErrorText();
  EXPECT_TRUE(client.Command(YIXC_START_COMPONENT, kWaitMillis, "D1", "C1"))
      << client.GetStatusErrorText();
  EXPECT_TRUE(client.Command(YIXC_CONTINUE_COMPONENT, kWaitMillis, "D1", "SY2"))
      << client.GetStatusErrorText();
  EXPECT_TRUE(client.Command(YIXC_RUN_GARBAGE, kWaitMillis, nullptr, nullptr))
      << client.GetStatusErrorText();
  EXPECT_TRUE(client.Command(YIXC_PAUSE_DISPATCHER, kWaitMillis, "D1", nullptr))
      << client.GetStatusErrorText();
  EXPECT_TRUE(client.Command(YIXC_STOP_CONNECTOR, kWaitMillis, nullptr, nullptr))
      << client.GetStatusErrorText();
  const int status = peers_->finish(connector);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("connector");
  const std::string output = peers_->output("connector");
  // After the unknown dispatcher word the text is still the one before.
  EXPECT_EQ(output.substr(output.find("ready\n")),
            "ready\ncode 51 error 0\n"
            "code 51 error 104\nOperational error: Invalid connector name sent expected YixCon1 "
            "got YixCon2.\n"
            "code 0 error 0\ncode 0 error 103\n"
            "Operational error: Invalid connector name sent expected YixCon1 got YixCon2.\n"
            "kept " +
                std::to_string(request("YixCon1", "XDISPATCHER").size()) +
                " bytes\n"
                "code 53 error 104\nOperational error: Invalid Dispatcher [D9] requested.\n"
                "code 58 error 104\nOperational error: Invalid component name [S9] requested\n"
                "code 62 error 0\ncode 64 error 0\ncode 71 error 0\ncode 72 error 0\n"
                "code 53 error 0\ncode 50 error 0\n");
}

}  // namespace
