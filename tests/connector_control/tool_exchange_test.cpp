// The status, control and stop tools against the test connector running
// as a process of its own, over the transport TOOL_TRANSPORT, with the
// connector configuration in the LDIF store and in the test slapd.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "connector_directory.h"
#include "tool_runner.h"
#include "vela_test/child_end.h"
#include "vela_test/peer_processes.h"
#ifdef TOOL_OVER_BROKER
#include "rabbitmq_test/broker_server.h"
#endif

namespace {

using yix_test::Backend;
using yix_test::runTool;
using yix_test::toolPath;

// Each test writes a private messaging directory and connector configuration, points the
// environment at them, starts the connector as a child process and then runs the command-line
// tools against it. The environment is the shared state: the connector and the tools inherit it,
// so SetUp must finish before either is started. Results come back as exit statuses and captured
// text, and the connector's own output shows which requests reached it and in what order.
constexpr auto kPatience = std::chrono::seconds(60);

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty: an empty one matches everywhere and the loop would
// never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class ToolExchange : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/yix-tools-XXXXXX";
    folder_ = mkdtemp(pattern);
    // The messaging directory of the exchange, with this run's transport
    // and a queue manager of this test alone.
    std::string directory = vela_test::fileContents(VELA_CONTROL_DATA_DIR "/fixture_directory.txt");
    replaceAll(directory, "|pylmqs5", std::string("|") + TOOL_TRANSPORT);
    static int tests = 0;
    // The process id separates test programs running at once and the counter separates tests
    // within one. Process 4211 gives QT4211x1, then QT4211x2; the x keeps id and counter from
    // running together.
    const std::string qmgr = "QT" + std::to_string(getpid()) + "x" + std::to_string(++tests);
    replaceAll(directory, "@QMT@", "@" + qmgr + "@");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a child process can open it.
    std::ofstream(folder_ + "/directory.txt") << directory;
#ifdef TOOL_OVER_BROKER
    rabbitmq_test::exportSettings(rabbitmq_test::BrokerServer::shared());
    setenv("PYLMQSC_QMGR", qmgr.c_str(), 1);
#else
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
#endif
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", (folder_ + "/directory.txt").c_str(), 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    yix_test::ConfigurationSettings settings;
    settings.keyPrompt = yix_test::promptFolder() + "/write_nothing.sh";
    settings.ldifFile = VELA_CONTROL_DATA_DIR "/tool_connectors.ldif";
    directory_ = yix_test::makeConnectorDirectory(GetParam(), settings);
    peers_.emplace(folder_);
  }
  void TearDown() override {
    // The peers were created on this folder, so they go before it is removed.
    peers_.reset();
    std::filesystem::remove_all(folder_);
  }

  pid_t startConnector(int requests) {
    const pid_t pid =
        peers_->start("connector", {TEST_CONNECTOR, "YixConTestCon", std::to_string(requests)});
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. Waiting for the ready line keeps a tool from asking before the connector
    // has started.
    EXPECT_TRUE(peers_->waitForOutput(pid, "connector", "ready\n", kPatience))
        << peers_->output("connector");
    return pid;
  }
  yix_test::ToolRun tool(const std::string& name, std::vector<std::string> args,
                         const std::string& input = {}) {
    // The full path becomes argument zero, which runTool also uses as the program to execute. With
    // the default input the tool reads end of file at once.
    args.insert(args.begin(), toolPath(name));
    return runTool(folder_, std::move(args), input);
  }

  std::string folder_;
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
  std::optional<vela_test::PeerProcesses> peers_;
};

std::string hostName() {
  // One byte is held back from gethostname and the array starts zeroed, so even a truncated name
  // stays terminated.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

// The whole text is compared, spacing included. Only the connector's name and this machine's host
// name vary.
std::string report(const std::string& name) {
  return "Connector\n---------\n"
         "Name           : " +
         name +
         "\n"
         "State          : Unknown\n"
         "Type           : Unknown\n"
         "Node           : " +
         hostName() +
         "\n"
         "StatusText     : \n"
         "\nDispatcher 1 \n-------------\n"
         "Name           : D\n"
         "State          : Unknown\n"
         "StatusText     : \n"
         "\nNo Servers\n"
         "\nClient 1\n--------\n"
         "Name           : TC\n"
         "State          : Unknown\n"
         "Msgs Inserted  : 0\n"
         "Msgs Diverted  : 0\n"
         "Status Text    : \n"
         "\nNo PlugIn's\n"
         "------------------------------------------------------------\n"
         "Status command successfully executed.\n";
}

TEST_P(ToolExchange, StatusControlAndStopReachTheRunningConnector) {
  const pid_t connector = startConnector(10);

  const yix_test::ToolRun named = tool("yixstats", {"-n", "TestCon"});
  EXPECT_EQ(named.status, 0) << named.err << peers_->output("connector");
  EXPECT_EQ(named.out, report("TestCon"));

  // Chosen from the menu (the two fixconnectors are listed first).
  const yix_test::ToolRun chosen = tool("yixstats", {"-w", "20000"}, "3\n");
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  // The menu is printed to the same output, so the report is searched for here instead of compared
  // with everything.
  EXPECT_NE(chosen.out.find(report("TestCon")), std::string::npos) << chosen.out;

  const yix_test::ToolRun paused = tool("yixctrl", {"-n", "TestCon", "-r", "D", "-a", "Pause"});
  EXPECT_EQ(paused.status, 0) << paused.out << paused.err;
  // Seeing code 53 before yixstop runs fixes the order of the output checked below: the closing 51
  // and 50 can then only come from the stop.
  EXPECT_TRUE(peers_->waitForOutput(connector, "connector", "code 53 error 0\n", kPatience))
      << peers_->output("connector");

  const yix_test::ToolRun stopped = tool("yixstop", {"-n", "TestCon", "-w", "5000"});
  EXPECT_EQ(stopped.status, 0) << stopped.err;
  EXPECT_EQ(stopped.out, "Successfully issued Stop Connector request.\n");
  // Reaping the connector here also guarantees that the last status query finds nobody to answer.
  const int status = peers_->finish(connector);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("connector");
  const std::string output = peers_->output("connector");
  EXPECT_EQ(output.substr(output.find("ready\n")),
            "ready\ncode 51 error 0\ncode 51 error 0\ncode 51 error 0\ncode 53 error 0\n"
            "code 51 error 0\ncode 50 error 0\n");

  const yix_test::ToolRun after = tool("yixstats", {"-n", "TestCon", "-w", "1000"});
  EXPECT_EQ(after.status, 1);
  EXPECT_EQ(after.out,
            "\nConnector does not appear to be running.\n(Or did not respond in the time "
            "allocated).\n");
}

// A request lives on the transport for the tool's wait less two seconds
// (in its tenths of a second), so a connector that takes it late within
// the wait still answers, and one later still never acts on it.
TEST_P(ToolExchange, ARequestLivesOnTheTransportForTheWaitLessTwoSeconds) {
  // Started directly because of the extra expiry argument. The 2 must match the number of cases
  // below, as no stop is sent and the connector has to end by itself.
  const pid_t connector =
      peers_->start("connector", {TEST_CONNECTOR, "YixConTestCon", "2", "expiry"});
  ASSERT_TRUE(peers_->waitForOutput(connector, "connector", "ready\n", kPatience))
      << peers_->output("connector");
  // A wait of 10000 ms less 2000 leaves 8000 ms, or 80 tenths; 5000 ms leaves 30.
  const struct {
    const char* wait;
    int life;  // at most; taken at once, well over half of it left
  } cases[] = {{"10000", 80}, {"5000", 30}};
  for (const auto& c : cases) {
    const yix_test::ToolRun run = tool("yixstats", {"-n", "TestCon", "-w", c.wait});
    EXPECT_EQ(run.status, 0) << c.wait << run.out << peers_->output("connector");
  }
  EXPECT_TRUE(vela_test::exitedWith(peers_->finish(connector), 0)) << peers_->output("connector");
  // Read only after the process has ended, so no line can still be on its way.
  std::istringstream lines(peers_->output("connector"));
  std::vector<int> lives;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("life ", 0) == 0) lives.push_back(std::stoi(line.substr(5)));
  // Fatal, because the loop below uses the position in `lives` as an index into `cases`.
  ASSERT_EQ(lives.size(), std::size(cases)) << peers_->output("connector");
  for (size_t i = 0; i < lives.size(); ++i) {
    EXPECT_LE(lives[i], cases[i].life) << cases[i].wait;
    // With the upper bound this accepts 41 to 80 for the first case and 16 to 30 for the second.
    EXPECT_GT(lives[i], cases[i].life / 2) << cases[i].wait;
  }
}

// Over the broker one directory is enough: the road through the directory
// is the same for both transports.
#ifdef TOOL_OVER_BROKER
#define TOOL_TRANSPORT_RUN OverBroker
#define TOOL_DIRECTORIES testing::Values(Backend::File)
#else
#define TOOL_TRANSPORT_RUN OverQueueManager
#define TOOL_DIRECTORIES testing::Values(Backend::File, Backend::Slapd)
#endif

INSTANTIATE_TEST_SUITE_P(TOOL_TRANSPORT_RUN, ToolExchange, TOOL_DIRECTORIES,
                         [](const testing::TestParamInfo<Backend>& info) {
                           // GoogleTest needs these names to be unique within the suite and made
                           // of letters, digits or underscores.
                           return std::string(yix_test::backendName(info.param));
                         });

}  // namespace
