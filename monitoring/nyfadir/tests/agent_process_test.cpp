// nyfadir as a real process beside a running juqapipe: its tables read with
// curl and the viewer while it watches the test slapd, and SHUTDOWN ending
// only the directory agent.
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "slapd_test/slapd_server.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/dexception.h"
#include "tevcpp/search_results.h"
#include "vela_test/named_objects.h"
#include "vela_test/peer_processes.h"
#include "vela_test/prometheus_text.h"
#include "vela_test/shell_command.h"

namespace {

using vela_test::runShell;
using vela_test::ShellResult;
using vela_test::waitUntil;
namespace fs = std::filesystem;

const std::string bin = std::string(VELA_BINARY_DIR) + "/bin/";

// The agent connects to this node's name; the test slapd listens on the
// loopback address only.
std::string loopbackHostName() {
  // One byte is held back from gethostname, because a name cut to fit may come without a
  // terminator; the zeroed last byte supplies it.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return {};
  // Only the first IPv4 address counts, and 0x7F000001 is 127.0.0.1. Any other outcome gives an
  // empty string, on which the callers skip their test.
  const bool loopback =
      found && reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr == htonl(0x7F000001);
  freeaddrinfo(found);
  return loopback ? name : std::string();
}

// Reads the first opercomplt in the answer. Without one it returns -1, which fails a lower bound
// check instead of passing as a zero count.
int opercomplt(const std::string& json) {
  std::smatch match;
  if (!std::regex_search(json, match, std::regex(R"("opercomplt":(-?[0-9]+))"))) return -1;
  return std::stoi(match[1]);
}

// Gives each test its own home, instance name and run directory, passed to the started programs
// through the environment. A variable must therefore be set before the program that is to see it
// is started.
class NyfAgentProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's directories
    // and, below, instance names.
    home = std::string(VELA_BINARY_DIR) + "/tests/nyfadir-" + std::to_string(getpid());
    fs::remove_all(home);
    fs::create_directories(home + "/run");
    instance = "N" + std::to_string(getpid()) + "X";
    setenv("HOZINSTANCE", instance.c_str(), 1);
    vela_test::markTestInstance(instance);
    setenv("ORVANE_HOME", home.c_str(), 1);
    setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
    setenv("AGENTFW_RUN_DIR", (home + "/run").c_str(), 1);
    // No fixed port is asked for, so several agents can run side by side; port() reads the real
    // number from the run directory.
    setenv("AGENTFW_PORT", "0", 1);
    // systemd sets these two for its services. If the tests run under it, the started programs
    // must not inherit them.
    unsetenv("NOTIFY_SOCKET");
    unsetenv("INVOCATION_ID");
    peers = std::make_unique<vela_test::PeerProcesses>(home);
  }
  void TearDown() override {
    // The processes go first, since they use the instance objects and the home that are removed
    // next.
    peers.reset();
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(home);
  }
  int port(const char* agent) {
    // Stays 0 while the port file is missing or still empty, so waiting for a port above 0 waits
    // for the agent to serve.
    int value = 0;
    std::ifstream(home + "/run/" + agent + ".port") >> value;
    return value;
  }
  // Starts the agent on the server at `serverPort` of this node's name; the
  // test has failed unless it serves and shows the server up.
  pid_t watchServer(const std::string& host, int serverPort) {
    setenv("PYLDIR", ("ldap://" + host + ":" + std::to_string(serverPort)).c_str(), 1);
    const pid_t agent = peers->start("nyfadir", {bin + "nyfadir", "fast"});
    // An ASSERT cannot be used in a function that returns a value. These expectations only record
    // a failure, so callers check HasFailure() before they go on.
    EXPECT_TRUE(waitUntil([&] { return port("nyfadir") > 0; })) << peers->output("nyfadir");
    EXPECT_NE(get("/tables/NYF.DIRSTATUS").output.find("\"state\":1"), std::string::npos);
    return agent;
  }
  ShellResult get(const std::string& path) {
    // The -g option keeps curl from reading brackets and braces in the path as patterns. The port
    // is looked up anew for each request.
    return runShell("curl -s -g 'http://127.0.0.1:" + std::to_string(port("nyfadir")) + path + "'");
  }
  std::string home;
  std::string instance;
  std::unique_ptr<vela_test::PeerProcesses> peers;
};

// The directory-server agent carries out no commands: a command line is
// refused as such at once, before its home is looked for.
TEST_F(NyfAgentProcess, ACommandLineIsRefusedBeforeTheEnvironment) {
  unsetenv("ORVANE_HOME");
  unsetenv("ORVANE_QUVO_HOME");
  for (const char* word : {"--bogus", "-start", "x"}) {
    // Each run has its own tag because the output is fetched by tag, and the comparison below is
    // with the whole output.
    const std::string tag = std::string("command") + word;
    const int status = peers->finish(peers->start(tag, {bin + "nyfadir", word, "-n", "X"}));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << word;
    EXPECT_EQ(peers->output(tag),
              "nyfadir: the directory-server agent carries out no commands (nyfadir -h shows the "
              "usage)\n");
  }
}

TEST_F(NyfAgentProcess, PublishesTheTestSlapdAndShutsDownAlone) {
  const std::string host = loopbackHostName();
  if (host.empty()) GTEST_SKIP() << "this node's name does not resolve to 127.0.0.1";
  const auto& server = slapd_test::SlapdServer::shared();

  // PYLDIR is set twice in this test: juqapipe starts with a file URL, and nyfadir later with the
  // list of servers.
  setenv("PYLDIR", ("file://" + home + "/none.ldif/cn=context,o=demo").c_str(), 1);
  const pid_t juqapipe = peers->start("juqapipe", {bin + "juqapipe", "fast"});
  ASSERT_TRUE(waitUntil([&] { return port("juqapipe") > 0; })) << peers->output("juqapipe");

  // Three kinds of item in one list: a file URL, this node's server with its scheme in capitals,
  // and a foreign host. Only the second may become a row, and its url must come out with a
  // lower-case scheme.
  setenv("PYLDIR",
         ("file:///;LDAP://" + host + ":" + std::to_string(server.port) +
          ";ldap://otherhost.invalid:389")
             .c_str(),
         1);
  const pid_t agent = peers->start("nyfadir", {bin + "nyfadir", "fast"});
  ASSERT_TRUE(waitUntil([&] { return port("nyfadir") > 0; })) << peers->output("nyfadir");

  const ShellResult status = get("/tables/NYF.DIRSTATUS");
  ASSERT_EQ(status.status, 0) << status.output;
  EXPECT_NE(
      status.output.find("\"server\":\"ldap://" + host + ":" + std::to_string(server.port) + "\""),
      std::string::npos)
      << status.output;
  EXPECT_NE(status.output.find("\"state\":1"), std::string::npos) << status.output;
  EXPECT_EQ(status.output.find("otherhost"), std::string::npos) << status.output;

  {
    // A separate connection makes 100 searches, giving the operation counters a known minimum of
    // work between the status request and the performance request.
    DConnection connection;
    DException* error = nullptr;
    connection.connect("127.0.0.1", server.port, &error);
    ASSERT_EQ(error, nullptr);
    for (int i = 0; i < 100; ++i) {
      SearchResults* results =
          connection.search("cn=Monitor", DSCOPE_BASE, "objectclass=*", nullptr, false, &error);
      ASSERT_EQ(error, nullptr);
      connection.deleteObject(results);
    }
    connection.disconnect(&error);
  }
  const ShellResult perf = get("/tables/NYF.DIRPERF");
  ASSERT_EQ(perf.status, 0) << perf.output;
  // A lower bound and not an exact number, since other operations on the shared server are counted
  // too.
  EXPECT_GE(opercomplt(perf.output), 100) << perf.output;
  const ShellResult view = runShell(bin + "agentfw-view --agent nyfadir NYF.DIRPERF");
  ASSERT_EQ(view.status, 0) << view.output;
  // rfind at position 0 is a test for a prefix: the view has to begin with the heading of its
  // first column.
  EXPECT_EQ(view.output.rfind("originnode", 0), 0u) << view.output;
  EXPECT_NE(view.output.find("opercomplt"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("ldap://" + host), std::string::npos) << view.output;

  const pid_t shutdown = peers->start("shutdown", {bin + "nyfadir", "SHUTDOWN"});
  EXPECT_EQ(peers->finish(shutdown), 0) << peers->output("shutdown");
  EXPECT_EQ(peers->finish(agent), 0) << peers->output("nyfadir");
  // With WNOHANG a result of 0 means that the child exists and has not ended, so juqapipe has
  // outlived the directory agent's shutdown.
  EXPECT_EQ(waitpid(juqapipe, nullptr, WNOHANG), 0);
  const pid_t stopJuq = peers->start("juqstop", {bin + "juqapipe", "SHUTDOWN"});
  EXPECT_EQ(peers->finish(stopJuq), 0);
  EXPECT_EQ(peers->finish(juqapipe), 0) << peers->output("juqapipe");
}

// The labels of every series of a /metrics answer, as a Prometheus parser
// reads them.
std::set<std::string> seriesOf(const std::string& metrics) {
  std::string problem;
  const auto samples = vela_test::readPrometheus(metrics, problem);
  EXPECT_TRUE(samples) << problem << "\n" << metrics;
  std::set<std::string> series;
  // Unreadable text has already failed the expectation above; the empty list lets the function
  // return without touching a missing result.
  for (const auto& sample : samples.value_or(std::vector<vela_test::PrometheusSample>{})) {
    std::string key = sample.metric;
    // The key is the metric name followed by its labels, as in "metric a=1 b=2". The sample's
    // value stays out, so a counter that moves does not look like a new series.
    for (const auto& [name, value] : sample.labels) key += " " + name + "=" + value;
    series.insert(key);
  }
  return series;
}

// A stamp column of the JSON view, shown in ISO 8601.
std::string stampOf(const std::string& json, const std::string& column) {
  std::smatch match;
  // An empty result stands both for a column that is absent and for one that is blank, so the
  // tests check for it before they compare stamps.
  return std::regex_search(json, match, std::regex("\"" + column + "\":\"([0-9T:.Z-]*)\""))
             ? match[1].str()
             : std::string();
}
std::string intetime(const std::string& json) { return stampOf(json, "intetime"); }

// A time stamp used as a label would open a new series with every sample. Two answers taken at
// different server times must therefore carry the same set of series.
TEST_F(NyfAgentProcess, MetricsKeepTheirSeriesWhileTheTimeStampsMove) {
  const std::string host = loopbackHostName();
  if (host.empty()) GTEST_SKIP() << "this node's name does not resolve to 127.0.0.1";
  const auto& server = slapd_test::SlapdServer::shared();
  setenv("PYLDIR", ("ldap://" + host + ":" + std::to_string(server.port)).c_str(), 1);
  const pid_t agent = peers->start("nyfadir", {bin + "nyfadir", "fast"});
  ASSERT_TRUE(waitUntil([&] { return port("nyfadir") > 0; })) << peers->output("nyfadir");
  const ShellResult first = get("/metrics");
  ASSERT_EQ(first.status, 0);
  // Read after the first metrics answer, and the second answer is fetched only once this stamp has
  // changed, so the two lie on different sides of a clock step.
  const std::string firstEnd = intetime(get("/tables/NYF.DIRPERF").output);
  ASSERT_FALSE(firstEnd.empty());
  // The server's clock has moved on: every time stamp of a new sample differs.
  ASSERT_TRUE(waitUntil([&] { return intetime(get("/tables/NYF.DIRPERF").output) != firstEnd; }));
  const ShellResult second = get("/metrics");
  ASSERT_EQ(second.status, 0);
  const auto before = seriesOf(first.output);
  // Without this, two answers holding no series at all would compare as equal.
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(seriesOf(second.output), before);
  EXPECT_NE(first.output.find("nyf_dirperf_opercomplt{originnode="), std::string::npos)
      << first.output;
  EXPECT_EQ(first.output.find("intstime"), std::string::npos) << first.output;
  const pid_t shutdown = peers->start("shutdown", {bin + "nyfadir", "SHUTDOWN"});
  EXPECT_EQ(peers->finish(shutdown), 0) << peers->output("shutdown");
  EXPECT_EQ(peers->finish(agent), 0) << peers->output("nyfadir");
}

TEST_F(NyfAgentProcess, AFrozenServerHoldsNeitherTheTablesNorTheShutdown) {
  const std::string host = loopbackHostName();
  if (host.empty()) GTEST_SKIP() << "this node's name does not resolve to 127.0.0.1";
  // A server of its own, because freezing the shared one would stall the other tests that use it.
  slapd_test::SlapdServer server;
  const pid_t agent = watchServer(host, server.port());
  if (HasFailure()) return;
  server.freeze();
  // Answered, without rows, once the read has run out; curl's own limit
  // only keeps a hanging agent from hanging the test.
  const ShellResult perf =
      runShell("curl -s -g --max-time 120 'http://127.0.0.1:" + std::to_string(port("nyfadir")) +
               "/tables/NYF.DIRPERF'");
  // curl ends with a status other than 0 when its time limit runs out, so 0 shows that the agent
  // answered by itself.
  EXPECT_EQ(perf.status, 0) << perf.output;
  EXPECT_NE(perf.output.find("\"rows\":[]"), std::string::npos) << perf.output;
  const ShellResult status =
      runShell("curl -s -g --max-time 120 'http://127.0.0.1:" + std::to_string(port("nyfadir")) +
               "/tables/NYF.DIRSTATUS'");
  EXPECT_EQ(status.status, 0) << status.output;
  // Unlike DIRPERF, which gives a row only after a successful read, DIRSTATUS adds a row for a
  // server that does not answer and shows state 0.
  EXPECT_NE(status.output.find("\"state\":0"), std::string::npos) << status.output;
  // The server is still frozen here, so the agent has to end with status 0 while its server gives
  // no answer.
  const pid_t shutdown = peers->start("shutdown", {bin + "nyfadir", "SHUTDOWN"});
  EXPECT_EQ(peers->finish(shutdown), 0) << peers->output("shutdown");
  EXPECT_EQ(peers->finish(agent), 0) << peers->output("nyfadir");
}

// A status request asks the server itself: a stopped server is shown down
// at once, and when it is back it is up again with its new start time.
TEST_F(NyfAgentProcess, StatusFollowsAServerStoppedAndStartedAgain) {
  const std::string host = loopbackHostName();
  if (host.empty()) GTEST_SKIP() << "this node's name does not resolve to 127.0.0.1";
  slapd_test::SlapdServer server;
  const pid_t agent = watchServer(host, server.port());
  if (HasFailure()) return;
  const std::string firstStart = stampOf(get("/tables/NYF.DIRPERF").output, "sverinit");
  ASSERT_FALSE(firstStart.empty());

  server.stop();
  // Asked once and without waiting: TakeSample confirms the connection itself, so the first answer
  // after the stop must already show state 0.
  const ShellResult down = get("/tables/NYF.DIRSTATUS");
  EXPECT_NE(down.output.find("\"state\":0"), std::string::npos) << down.output;
  // The server's start stamp has whole seconds: the next run's must differ.
  const time_t stopped = time(nullptr);
  ASSERT_TRUE(waitUntil([&] { return time(nullptr) > stopped; }, std::chrono::seconds(5)));
  server.start();
  // Again no wait, since the same request that finds the connection gone also tries to establish
  // it. The agent's url was fixed at its start, so the server has to come back on the same port.
  const ShellResult up = get("/tables/NYF.DIRSTATUS");
  EXPECT_NE(up.output.find("\"state\":1"), std::string::npos) << up.output;
  const std::string secondStart = stampOf(get("/tables/NYF.DIRPERF").output, "sverinit");
  EXPECT_FALSE(secondStart.empty());
  // A stamp remembered from the first run would show up here as an equal value.
  EXPECT_NE(secondStart, firstStart);

  const pid_t shutdown = peers->start("shutdown", {bin + "nyfadir", "SHUTDOWN"});
  EXPECT_EQ(peers->finish(shutdown), 0) << peers->output("shutdown");
  EXPECT_EQ(peers->finish(agent), 0) << peers->output("nyfadir");
}

}  // namespace
