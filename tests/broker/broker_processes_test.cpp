// Clients and servers as separate processes over the broker exit, with
// their configuration in an LDIF file read by the directory exit pylldap,
// driven through the messaging function API (broker_peer). The test looks
// at the broker itself only to check what is left on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "exit_driver.h"
#include "pyl_test/message_field_arrivals.h"
#include "pylxtra/pyl_error_codes.h"
#include "rabbitmq_test/broker_server.h"
#include "vela_test/child_end.h"
#include "vela_test/peer_processes.h"

namespace {

namespace fs = std::filesystem;
using mqsc_test::ExitDriver;
using mqsc_test::lastError;

constexpr auto kPatience = std::chrono::seconds(180);

class BrokerProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pylmqsc5-procs-XXXXXX";
    home_ = mkdtemp(pattern);
    fs::create_directories(home_ + "/etc");
    fs::create_directories(home_ + "/ffdc");
    // Queues of this test alone on the run's broker: a queue manager of
    // its own.
    static int tests = 0;
    qmgr_ = "QM" + std::to_string(getpid()) + "." + std::to_string(++tests);
    std::string ldif = contents(VELA_TEST_DATA_DIR "/broker.ldif");
    for (size_t at; (at = ldif.find("DEMOQM")) != std::string::npos;) ldif.replace(at, 6, qmgr_);
    std::ofstream(home_ + "/etc/broker.ldif") << ldif;
    useBroker(rabbitmq_test::BrokerServer::shared());
    setenv("ORVANE_QUVO_HOME", home_.c_str(), 1);
    setenv("PYLDIREXITS", "pylldap", 1);
    setenv("PYLNODENAME", "DEMONODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    setenv("PYLFAILURETRACEDIR", (home_ + "/ffdc").c_str(), 1);
    setenv("PYLMQSC_QMGR", qmgr_.c_str(), 1);
    peers_.emplace(home_);
  }
  void TearDown() override {
    peers_.reset();
    fs::remove_all(home_);
  }

  // The broker's settings go into the settings file, with the directory;
  // the password is read from there, never from the command line.
  void useBroker(const rabbitmq_test::BrokerSettings& broker, const std::string& password = {}) {
    broker_ = broker;
    for (const char* name :
         {"PYLMQSC_HOST", "PYLMQSC_PORT", "PYLMQSC_VHOST", "PYLMQSC_USER", "PYLMQSC_PASSWORD"})
      unsetenv(name);
    std::ofstream conf(home_ + "/etc/quvo.conf", std::ios::trunc);
    conf << "PYLDIR=file://" << home_ << "/etc/broker.ldif/cn=context,o=demo\n"
         << "PYLMQSC_HOST=" << broker.host << "\nPYLMQSC_PORT=" << broker.port
         << "\nPYLMQSC_VHOST=" << broker.vhost << "\nPYLMQSC_USER=" << broker.user
         << "\nPYLMQSC_PASSWORD=" << (password.empty() ? broker.password : password) << "\n";
    fs::permissions(home_ + "/etc/quvo.conf", fs::perms::owner_read | fs::perms::owner_write);
  }

  // Starts broker_peer with `args`; its output goes to <home>/<tag>.out.
  pid_t start(const std::string& tag, std::vector<std::string> args) {
    args.insert(args.begin(), BROKER_PEER);
    return peers_->start(tag, std::move(args));
  }
  int finish(pid_t pid) { return peers_->finish(pid); }
  void expectSuccess(pid_t pid, const std::string& tag) {
    const int status = finish(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << ": " << output(tag);
  }
  std::string output(const std::string& tag) const { return peers_->output(tag); }
  static std::string contents(const std::string& path) { return vela_test::fileContents(path); }
  // Waits until the peer's output holds `text` (false when it ended first
  // or did not get there in time).
  bool waitForOutput(pid_t pid, const std::string& tag, const std::string& text) {
    return peers_->waitForOutput(pid, tag, text, kPatience);
  }
  std::string queue(const std::string& name) const { return name + "@" + qmgr_; }
  std::string requests() const { return queue("DEMO.REQUESTS"); }

  std::string home_;
  std::string qmgr_;
  rabbitmq_test::BrokerSettings broker_;
  std::optional<vela_test::PeerProcesses> peers_;
};

// The queues of this test still on the broker, reply queues among them.
std::vector<std::string> queuesOf(const std::string& dir, const std::string& qmgr) {
  std::vector<std::string> found;
  for (const std::string& name : rabbitmq_test::listQueues(dir))
    if (name.ends_with("@" + qmgr)) found.push_back(name);
  return found;
}

TEST_F(BrokerProcesses, AClientAndAServerExchangeAThousandRequests) {
  const pid_t server = start("server", {"server", "1000"});
  const pid_t client = start("client", {"client", "DEMOCLIENT", "1000"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  EXPECT_NE(output("client").find("DEMOCLIENT received 1000 down 0"), std::string::npos);
  ExitDriver look(9001);
  ASSERT_EQ(look.open(1, requests()), 1) << lastError().text;
  EXPECT_EQ(look.get(1).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);
}

TEST_F(BrokerProcesses, FourClientsGetTheirOwnResponsesFromOneServer) {
  const pid_t server = start("server", {"server", "1000", "persistent"});
  std::vector<pid_t> clients;
  for (int c = 1; c <= 4; ++c)
    clients.push_back(
        start("client" + std::to_string(c), {"client", "DEMOCLIENT", "250", "persistent"}));
  // Each client checks that every response is the echo of its own request.
  for (int c = 1; c <= 4; ++c) expectSuccess(clients[c - 1], "client" + std::to_string(c));
  expectSuccess(server, "server");
  EXPECT_NE(output("server").find("served 1000"), std::string::npos) << output("server");
  // None left, none twice: the server served exactly 1000 and the request
  // queue is empty.
  ExitDriver look(9002);
  ASSERT_EQ(look.open(1, requests()), 1) << lastError().text;
  EXPECT_EQ(look.get(1).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);
}

TEST_F(BrokerProcesses, AServerKilledBeforeCommitLosesNothing) {
  const pid_t client = start("client", {"client", "DEMOCLIENT", "1", "persistent"});
  const pid_t dying = start("dying", {"server", "0", "persistent", "die-before-commit"});
  const int status = finish(dying);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output("dying");
  ASSERT_NE(output("dying").find("got DEMOCLIENT-"), std::string::npos) << output("dying");
  {
    // The request is back on its queue with its backout count raised; the
    // uncommitted response never reached the client.
    ExitDriver look(9003);
    ASSERT_EQ(look.open(1, requests()), 1) << lastError().text;
    auto got = look.get(1, 0, static_cast<int32_t>(kPatience / std::chrono::milliseconds(1)));
    ASSERT_EQ(got.ok, 1) << lastError().text;
    EXPECT_GE(got.record.Result2, 1u);
    ASSERT_EQ(look.rollback(), 1) << lastError().text;
  }
  const pid_t server = start("server", {"server", "1", "persistent"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
}

// The fields a request was put with arrive as the broker gives them back.
TEST_F(BrokerProcesses, ARequestArrivesWithTheFieldsItWasPutWith) {
  std::vector<std::string> client = {"put-fields", "DEMOCLIENT"};
  std::vector<std::string> steps = {"server", "0"};
  pyl_test::addCarriedFields(client, steps);
  expectSuccess(start("client", client), "client");
  const pid_t server = start("server", steps);
  for (const pyl_test::CarriedField& row : pyl_test::kCarriedFields)
    ASSERT_TRUE(waitForOutput(server, "server", "\n" + std::string(row.setting) + " "))
        << output("server");
  kill(server, SIGTERM);
  expectSuccess(server, "server");
  EXPECT_EQ(pyl_test::unexpectedArrivals(output("server")), "") << output("server");
}

TEST_F(BrokerProcesses, AClientKilledMidRunLeavesNoReplyQueue) {
  const pid_t server = start("server", {"server", "0"});
  const pid_t client = start("client", {"client", "DEMOCLIENT", "100000"});
  ASSERT_TRUE(waitForOutput(client, "client", "answered 20")) << output("client");
  const std::regex reply("^REPLY/TMP/.*");
  auto replyQueues = [&] {
    int count = 0;
    for (const std::string& name : queuesOf(broker_.dir, qmgr_))
      count += std::regex_match(name, reply);
    return count;
  };
  // The broker's list can come late on a busy machine: waited for.
  auto patience = std::chrono::steady_clock::now() + kPatience;
  while (replyQueues() != 1 && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(replyQueues(), 1);
  kill(client, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(finish(client), SIGKILL)) << output("client");
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (replyQueues() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(replyQueues(), 0);
  kill(server, SIGTERM);
  expectSuccess(server, "server");
}

// A client that ends with a response left on its reply queue: it goes to
// the exception service (here the sample service's own queue) before the
// queue goes, not with it.
TEST_F(BrokerProcesses, AResponseLeftOnAnEndingClientsReplyQueueGoesToTheExceptionService) {
  setenv("PYLEMS", "DEMOSERVICE", 1);
  const pid_t server = start("server", {"server", "1", "persistent"});
  const pid_t client = start("client", {"client", "DEMOCLIENT", "1", "persistent", "rollback-end"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  unsetenv("PYLEMS");
  ExitDriver look(9004);
  ASSERT_EQ(look.open(1, requests()), 1) << lastError().text;
  const auto got = look.get(1, 0, 10000);
  ASSERT_EQ(got.ok, 1) << lastError().text << "\n" << output("client");
  EXPECT_NE(got.data.find("echo:DEMOCLIENT-"), std::string::npos);
  ASSERT_EQ(look.commit(), 1) << lastError().text;
  const std::regex reply("^REPLY/TMP/.*");
  for (const std::string& name : queuesOf(broker_.dir, qmgr_))
    EXPECT_FALSE(std::regex_match(name, reply)) << name;
}

TEST_F(BrokerProcesses, SelectionOnTheSharedRequestQueueIsRefusedClearly) {
  expectSuccess(start("server", {"select-shared"}), "server");
  const std::string out = output("server");
  EXPECT_NE(out.find("refused 145"), std::string::npos) << out;
  EXPECT_NE(out.find("Selection by correlation identifier is served only on a queue one "
                     "connection reads"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(requests()), std::string::npos) << out;
}

TEST_F(BrokerProcesses, AWrongPasswordGivesAClearErrorAndNoTraceHoldsIt) {
  const std::string wrong = "Wr0ng-" + std::to_string(getpid()) + "-secret";
  useBroker(broker_, wrong);
  setenv("SAQ_RAS1", "ALL", 1);
  setenv("SAQ_RAS1_FILE", (home_ + "/trace.log").c_str(), 1);
  setenv("PYLLOG", "ERROR,API", 1);
  setenv("PYLLOGFILENAME", (home_ + "/pyluser.log").c_str(), 1);
  const int status = finish(start("client", {"client", "DEMOCLIENT", "1"}));
  unsetenv("SAQ_RAS1");
  unsetenv("SAQ_RAS1_FILE");
  unsetenv("PYLLOG");
  unsetenv("PYLLOGFILENAME");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output("client");
  const std::string out = output("client");
  EXPECT_NE(out.find("client initialise failed (28)"), std::string::npos) << out;
  EXPECT_NE(out.find("refused the login"), std::string::npos) << out;
  // Neither the wrong password nor the right one is in any file the run
  // wrote, but the settings file that holds it.
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(home_)) {
    if (!entry.is_regular_file() || entry.path() == home_ + "/etc/quvo.conf") continue;
    ++files;
    const std::string text = contents(entry.path());
    EXPECT_EQ(text.find(wrong), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(broker_.password), std::string::npos) << entry.path();
  }
  EXPECT_GE(files, 3);  // the output, the trace and the LDIF at least
  EXPECT_TRUE(fs::exists(home_ + "/trace.log"));
}

// How a broker goes away under running programs and comes back.
struct Outage {
  const char* name;
  void (*down)(rabbitmq_test::BrokerServer&);
  void (*up)(rabbitmq_test::BrokerServer&);
  int requests = 200;
};

// Names the case in test listings (the default shows its raw bytes).
void PrintTo(const Outage& outage, std::ostream* os) { *os << outage.name; }

class BrokerOutages : public BrokerProcesses, public ::testing::WithParamInterface<Outage> {};

// A broker of its own goes away and comes back while a persistent run goes
// on: every request is answered once the broker is back.
TEST_P(BrokerOutages, LoseNoCommittedRequest) {
  rabbitmq_test::BrokerServer broker;
  useBroker(broker.settings());
  const pid_t server = start("server", {"server", "0", "persistent", "retry"});
  const std::string requests = std::to_string(GetParam().requests);
  const pid_t client =
      start("client", {"client", "FIXEDCLIENT", requests, "persistent", "exclusive", "retry"});
  ASSERT_TRUE(waitForOutput(client, "client", "answered 30")) << output("client");
  // Taking the broker down takes it seconds, rabbitmqctl's more on a busy
  // machine than the rest of the run: the client holds still meanwhile, so
  // that the outage finds its run going on.
  ASSERT_EQ(kill(client, SIGSTOP), 0);
  GetParam().down(broker);
  ASSERT_EQ(kill(client, SIGCONT), 0);
  // Calls made while it is down fail with 47.
  EXPECT_TRUE(waitForOutput(client, "client", "down:")) << output("client");
  GetParam().up(broker);
  expectSuccess(client, "client");
  const std::string out = output("client");
  EXPECT_NE(out.find("FIXEDCLIENT received " + requests), std::string::npos) << out;
  EXPECT_NE(out.find("down: Error(PYLRC_TRANSPORT_UNAVAILABLE)"), std::string::npos) << out;
  kill(server, SIGTERM);
  expectSuccess(server, "server");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BrokerOutages,
    ::testing::Values(
        Outage{"Stopped", [](rabbitmq_test::BrokerServer& b) { b.stop(); },
               [](rabbitmq_test::BrokerServer& b) { b.start(); }},
        Outage{"Killed", [](rabbitmq_test::BrokerServer& b) { b.kill(); },
               [](rabbitmq_test::BrokerServer& b) { b.start(); }},
        Outage{"ApplicationStopped",
               [](rabbitmq_test::BrokerServer& b) { ASSERT_EQ(b.control({"stop_app"}), 0); },
               [](rabbitmq_test::BrokerServer& b) { ASSERT_EQ(b.control({"start_app"}), 0); }}),
    [](const ::testing::TestParamInfo<Outage>& info) { return std::string(info.param.name); });

}  // namespace
