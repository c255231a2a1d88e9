// The sample client and server run with the monitoring exit loaded while the
// test agent drains their queues: what each process reported, what happens
// when the agent dies and a new one starts, and when there is none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vela_test/child_end.h"
#include "vela_test/named_objects.h"
#include "vela_test/other_user.h"
#include "vela_test/peer_processes.h"
#include "vela_test/poll_within.h"
#include "vela_test/shell_command.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One "record" line of the agent, as fields.
struct Record {
  std::map<std::string, std::string> field;
  std::string operator[](const std::string& key) const {
    auto found = field.find(key);
    return found == field.end() ? "" : found->second;
  }
};

std::vector<Record> linesOf(const std::string& output, const std::string& kind) {
  std::vector<Record> found;
  std::istringstream in(output);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    std::string word;
    words >> word;
    if (word != kind) continue;
    Record record;
    while (words >> word) {
      const size_t equals = word.find('=');
      if (equals != std::string::npos)
        record.field[word.substr(0, equals)] = word.substr(equals + 1);
    }
    found.push_back(record);
  }
  return found;
}

size_t countOf(const std::vector<Record>& records, const std::string& name,
               const std::string& type) {
  size_t count = 0;
  for (const Record& r : records)
    if (r["name"] == name && r["type"] == type) ++count;
  return count;
}

// The exit's trace notes of one process: the times an attached connection
// found its agent gone (at a write, a status or a termination check),
// registrations that succeeded, its theme slot table (the times it grew, the
// slots taken and given back) and tag requests that named no open slot.
struct NoteCounts {
  int agentsLost = 0;
  int registrations = 0;
  int tableGrowths = 0;
  int slotsTaken = 0;
  int slotsReleased = 0;
  int lostThemes = 0;
};

// Per process id, from the "[pid:tid]" of each trace line.
std::map<std::string, NoteCounts> notesByProcess(const std::string& path) {
  std::map<std::string, NoteCounts> found;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    const size_t open = text.find('[');
    const size_t colon = text.find(':', open);
    if (open == std::string::npos || colon == std::string::npos) continue;
    const std::string process = text.substr(open + 1, colon - open - 1);
    if (text.find("Code(10003)") != std::string::npos &&
        text.find("Function(checkAgent)") != std::string::npos)
      ++found[process].agentsLost;
    if (text.find("AttemptRegistration: Avo connection succeeded") != std::string::npos)
      ++found[process].registrations;
    if (text.find("AddThemeInfo: ") != std::string::npos) ++found[process].tableGrowths;
    if (text.find("GetNextThemeInfo: ") != std::string::npos) ++found[process].slotsTaken;
    if (text.find("ReleaseThemeInfo: ") != std::string::npos) ++found[process].slotsReleased;
    if (text.find("names no theme") != std::string::npos) ++found[process].lostThemes;
  }
  return found;
}

// The sample configuration with the exit on both elements and their
// performance control set.
std::string writeDirectory(const std::string& folder, const std::string& perfControl,
                           bool inflight = false) {
  std::ifstream in(std::string(HOZTEST_SAMPLES) + "/sample.ldif");
  const std::string path = folder + "/monitoring.ldif";
  std::ofstream out(path);
  std::string text;
  while (std::getline(in, text)) {
    if (text.rfind("inlineservice: pylmqs5", 0) == 0) {
      out << text << " hozspipe\n";
      out << "perfcontrol: " << perfControl << "\n";
      if (inflight) out << "inflight: on\n";
      continue;
    }
    if (inflight && text == "etecontrol: component") out << "inflight: on\n";
    out << text << "\n";
  }
  return "file://" + path + "/cn=context,o=demo";
}

// The number in a column of the viewer's aligned text, on the first row
// that holds both words; -1 when there is none.
long columnOf(const std::string& text, const std::string& a, const std::string& b,
              const std::string& column) {
  std::istringstream in(text);
  std::string header, row;
  std::getline(in, header);
  const size_t at = (" " + header + " ").find(" " + column + " ");
  if (at == std::string::npos) return -1;
  while (std::getline(in, row)) {
    if (row.find(a) == std::string::npos || row.find(b) == std::string::npos) continue;
    // Numbers end where their heading ends.
    const size_t end = at + column.size();
    size_t start = end;
    while (start > 0 && start <= row.size() && row[start - 1] != ' ') --start;
    if (end > row.size()) return -1;
    return std::stol(row.substr(start, end - start));
  }
  return -1;
}

class MonitoringPair : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = std::string(VELA_BINARY_DIR) + "/tests/monitoring-" + test;
    fs::remove_all(folder);
    fs::create_directories(folder + "/ffdc");
    static int serial = 0;
    instance = "T" + std::to_string(getpid()) + "N" + std::to_string(++serial);
    setenv("HOZINSTANCE", instance.c_str(), 1);
    vela_test::markTestInstance(instance);
    setenv("PYLNODENAME", "DEMONODE", 1);
    setenv("PYLMQS_QMGR", "DEMOQM", 1);
    setenv("PYLDIREXITS", "pylldap", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    setenv("PYLFAILURETRACEDIR", (folder + "/ffdc").c_str(), 1);
    setDirectory("detail");
    // With any system-management exit loaded (the suite's journal exit as
    // well), the sample server's leak check crashes in its scan of dynamic
    // TLS at the end: the sample processes run without it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    peers = std::make_unique<vela_test::PeerProcesses>(folder);
  }
  // The folder goes too, whatever the test's outcome: what a failure
  // needs is in its messages.
  void TearDown() override {
    peers.reset();
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(folder);
  }

  void setDirectory(const std::string& perfControl, bool inflight = false) {
    setenv("PYLDIR", writeDirectory(folder, perfControl, inflight).c_str(), 1);
  }

  pid_t startAgent(const std::string& tag) {
    const pid_t pid = peers->start(tag, {HOZTEST_AGENT, "120"});
    EXPECT_TRUE(peers->waitForOutput(pid, tag, "ready", 60s)) << peers->output(tag);
    return pid;
  }

  void stopAgent(pid_t pid, const std::string& tag) {
    kill(pid, SIGTERM);
    EXPECT_TRUE(peers->waitForOutput(pid, tag, "stopped", 60s)) << peers->output(tag);
    EXPECT_TRUE(vela_test::exitedWith(peers->finish(pid), 0)) << peers->output(tag);
  }

  // The pair's run_pair.sh: client and server, `requests` requests.
  pid_t startPair(const std::string& requests, const std::string& tag = "pair") {
    return peers->start(tag,
                        {"/bin/bash", std::string(HOZTEST_SAMPLES) + "/run_pair.sh", HOZTEST_SERVER,
                         HOZTEST_CLIENT, folder + "/qmgr", requests, "1024", "1", "-x"});
  }

  // Waits until the agent saw both processes end.
  bool waitForEnds(pid_t agent, const std::string& tag, int ends) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (static_cast<int>(linesOf(peers->output(tag), "ended").size()) >= ends) return true;
      if (waitpid(agent, nullptr, WNOHANG) == agent) return false;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string folder;
  std::string instance;
  std::unique_ptr<vela_test::PeerProcesses> peers;
};

constexpr int kRequests = 12;

// Run only by the test below, in a process of its own: it starts a peer
// that writes into the folder, then passes or fails as that test asks.
TEST_F(MonitoringPair, DISABLED_EndsAsAsked) {
  EXPECT_EQ(peers->finish(peers->start("peer", {"/bin/sh", "-c", "echo ran"})), 0);
  EXPECT_EQ(peers->output("peer"), "ran\n");
  const char* outcome = std::getenv("MONITORING_PAIR_OUTCOME");
  EXPECT_STREQ(outcome ? outcome : "", "pass");
}

// A test's folder in the build tree goes at its end, passed or failed.
TEST(MonitoringPairFolders, NoTestLeavesItsFolderBehind) {
  const std::string folder =
      std::string(VELA_BINARY_DIR) + "/tests/monitoring-DISABLED_EndsAsAsked";
  for (const auto& [outcome, status] : {std::pair{"pass", 0}, std::pair{"fail", 1}}) {
    const vela_test::ShellResult ran = vela_test::runOwnTests(
        "MonitoringPair.DISABLED_EndsAsAsked", "MONITORING_PAIR_OUTCOME=" + std::string(outcome));
    EXPECT_EQ(ran.status, status) << ran.output;
    EXPECT_FALSE(fs::exists(folder)) << outcome;
  }
}

TEST_F(MonitoringPair, EveryPutAndGetReportsOnePerformanceRecordAndTheClientEachEndToEnd) {
  const pid_t agent = startAgent("agent");
  const std::string trace = folder + "/trace.log";
  setenv("SAQ_RAS1", "hozspipe=0x10", 1);
  setenv("SAQ_RAS1_FILE", trace.c_str(), 1);
  const pid_t pair = startPair(std::to_string(kRequests));
  unsetenv("SAQ_RAS1");
  unsetenv("SAQ_RAS1_FILE");
  const int status = peers->finish(pair);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  ASSERT_TRUE(waitForEnds(agent, "agent", 2)) << peers->output("agent");
  const std::string output = peers->output("agent");
  const std::vector<Record> records = linesOf(output, "record");
  for (const std::string name : {"DEMOCLIENT", "DEMOSERVER"}) {
    EXPECT_EQ(countOf(records, name, "3"), 2u * kRequests) << name << "\n" << output;
  }
  EXPECT_EQ(countOf(records, "DEMOCLIENT", "1"), static_cast<size_t>(kRequests)) << output;
  EXPECT_EQ(countOf(records, "DEMOSERVER", "1"), 0u) << output;
  std::map<std::string, size_t> themes;
  for (const Record& r : records) {
    EXPECT_EQ(r["check"], "0") << r["type"];
    if (r["type"] == "3") {
      EXPECT_EQ(r["length"], "1288");
      EXPECT_EQ(r["entries"], "1");
    }
    if (r["type"] == "1") {
      const int events = std::stoi(r["events"]);
      EXPECT_EQ(std::stoul(r["length"]), 1192u + 1020u * events);
      ++themes[r["theme"]];
      // The events of one theme carry the tags of one conversation.
      std::istringstream tags(r["tags"]);
      std::string first;
      std::getline(tags, first, ',');
      EXPECT_EQ(first.substr(first.find_last_of('.') + 1), "0") << r["tags"];
    }
  }
  EXPECT_EQ(themes.size(), static_cast<size_t>(kRequests)) << "one end-to-end record per theme";
  for (const Record& attached : linesOf(output, "attached")) EXPECT_EQ(attached["perftype"], "128");
  // More requests than the first slot table holds: each process keeps every
  // theme's slot until the theme closes and then gives it back, so the
  // table never grows.
  const std::map<std::string, NoteCounts> notes = notesByProcess(trace);
  EXPECT_EQ(notes.size(), 2u);
  for (const auto& [process, counts] : notes) {
    EXPECT_EQ(counts.tableGrowths, 1) << process;
    EXPECT_EQ(counts.slotsTaken, kRequests) << process;
    EXPECT_EQ(counts.slotsReleased, kRequests) << process;
    EXPECT_EQ(counts.lostThemes, 0) << process;
  }
  stopAgent(agent, "agent");
}

TEST_F(MonitoringPair, PerformanceControlNoneSendsNoPerformanceRecord) {
  setDirectory("none");
  const pid_t agent = startAgent("agent");
  const int status = peers->finish(startPair("4"));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  ASSERT_TRUE(waitForEnds(agent, "agent", 2)) << peers->output("agent");
  const std::vector<Record> records = linesOf(peers->output("agent"), "record");
  EXPECT_EQ(countOf(records, "DEMOCLIENT", "3") + countOf(records, "DEMOSERVER", "3"), 0u);
  for (const Record& attached : linesOf(peers->output("agent"), "attached"))
    EXPECT_EQ(attached["perftype"], "0");
  stopAgent(agent, "agent");
}

TEST_F(MonitoringPair, WithoutAnAgentEveryRequestIsStillAnswered) {
  const int status = peers->finish(startPair("6"));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
}

// The monitoring exit reads its settings from the directory while the
// client initialises, before the transport opens its queue manager: a
// folder that cannot be made is what the client reports, and the pair then
// runs on one that can.
// A process whose instance name is refused stays unmonitored for its
// whole life: each of the pair's processes says so once in the event log.
TEST_F(MonitoringPair, ARefusedInstanceNameIsSaidOnceByEachProcess) {
  const std::string events = folder + "/events.log";
  setenv("PYLSYSLOGFILE", events.c_str(), 1);
  setenv("HOZINSTANCE", "../x", 1);
  const int status = peers->finish(startPair("3"));
  setenv("HOZINSTANCE", instance.c_str(), 1);
  unsetenv("PYLSYSLOGFILE");
  EXPECT_EQ(status, 0) << peers->output("pair");
  std::istringstream lines(vela_test::fileContents(events));
  size_t said = 0;
  for (std::string line; std::getline(lines, line); ++said)
    EXPECT_NE(line.find("monitoring instance (HOZINSTANCE) is refused"), std::string::npos) << line;
  EXPECT_EQ(said, 2u) << "the client and the server, once each";
}

TEST_F(MonitoringPair, AnUnusableQueueManagerFolderIsTheInitialiseErrorAndAUsableOneServes) {
  const std::string unusable = "/proc/" + instance + "/qmgr";
  setenv("PYLMQS_QMGRDIR", unusable.c_str(), 1);
  const int failed = peers->finish(peers->start("client", {HOZTEST_CLIENT, "-n", "1"}));
  unsetenv("PYLMQS_QMGRDIR");
  EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 1) << peers->output("client");
  const std::string output = peers->output("client");
  const size_t main = output.find("client initialise failed: Error(");
  ASSERT_NE(main, std::string::npos) << output;
  const std::string mainLine = output.substr(main, output.find('\n', main) - main);
  EXPECT_NE(mainLine.find("Error(PYLRC_TRANSPORT_UNAVAILABLE)"), std::string::npos) << output;
  EXPECT_NE(mainLine.find(unusable), std::string::npos) << output;
  EXPECT_EQ(output.find("PYLRC_INVALID_CONTEXT"), std::string::npos) << output;

  const int served = peers->finish(startPair("2"));
  EXPECT_TRUE(WIFEXITED(served) && WEXITSTATUS(served) == 0) << peers->output("pair");
}

TEST_F(MonitoringPair, AKilledAgentIsReplacedAndTheProcessesRegisterWithTheNewOne) {
  // The exit's notes and failure notes tell when it found the agent gone.
  const std::string trace = folder + "/trace.log";
  setenv("SAQ_RAS1", "hozspipe=0x90", 1);
  setenv("SAQ_RAS1_FILE", trace.c_str(), 1);
  const pid_t first = startAgent("agent1");
  const pid_t pair = startPair("400");
  unsetenv("SAQ_RAS1");
  unsetenv("SAQ_RAS1_FILE");
  // Kill the agent once it has counted some of the client's records.
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (countOf(linesOf(peers->output("agent1"), "record"), "DEMOCLIENT", "3") < 20 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  kill(first, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(first), SIGKILL)) << peers->output("agent1");
  const pid_t second = startAgent("agent2");
  const int status = peers->finish(pair);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  ASSERT_TRUE(waitForEnds(second, "agent2", 2)) << peers->output("agent2");
  const std::vector<Record> records = linesOf(peers->output("agent2"), "record");
  EXPECT_GT(countOf(records, "DEMOCLIENT", "3"), 0u) << peers->output("agent2");
  EXPECT_GT(countOf(records, "DEMOSERVER", "3"), 0u) << peers->output("agent2");
  // Each process found the first agent gone once, at whichever report came
  // first, and registered once with each agent; the new one saw each
  // attach once.
  const std::map<std::string, NoteCounts> notes = notesByProcess(trace);
  EXPECT_EQ(notes.size(), 2u);
  for (const auto& [process, counts] : notes) {
    EXPECT_EQ(counts.agentsLost, 1) << process;
    EXPECT_EQ(counts.registrations, 2) << process;
  }
  const std::vector<Record> attached = linesOf(peers->output("agent2"), "attached");
  for (const std::string name : {"DEMOCLIENT", "DEMOSERVER"}) {
    size_t count = 0;
    for (const Record& r : attached) count += r["name"] == name ? 1 : 0;
    EXPECT_EQ(count, 1u) << name << "\n" << peers->output("agent2");
  }
  stopAgent(second, "agent2");
}

// The server's records queued in the process while its agent gets no CPU,
// and the agent then killed and a new one started while the server waits
// for its next request: the new agent gets them, and the server
// registers with it, without a call of the server's.
TEST_F(MonitoringPair, RecordsQueuedWhenTheAgentIsKilledReachTheNextAgentWithoutACall) {
  constexpr int kRequests = 60;
  const pid_t first = startAgent("agent1");
  fs::create_directories(folder + "/qmgr");
  setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
  const pid_t server =
      peers->start("server", {HOZTEST_SERVER, "-t", "1", "-n", std::to_string(kRequests + 1)});
  ASSERT_TRUE(peers->waitForOutput(server, "server", "ready", 120s)) << peers->output("server");
  const auto serverAttached = [&](const std::string& agent) {
    for (const Record& r : linesOf(peers->output(agent), "attached"))
      if (r["name"] == "DEMOSERVER") return true;
    return false;
  };
  ASSERT_TRUE(vela_test::within(60s, [&] { return serverAttached("agent1"); }))
      << peers->output("agent1");
  // The ring of 20 KB holds about fifteen of the server's performance
  // records: the rest of its two a request wait in its local queue.
  ASSERT_EQ(kill(first, SIGSTOP), 0);
  const int served = peers->finish(
      peers->start("client", {HOZTEST_CLIENT, "-n", std::to_string(kRequests), "-b", "1024"}));
  EXPECT_TRUE(WIFEXITED(served) && WEXITSTATUS(served) == 0) << peers->output("client");
  kill(first, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(first), SIGKILL)) << peers->output("agent1");
  const pid_t second = startAgent("agent2");
  const auto serverRecords = [&] {
    return countOf(linesOf(peers->output("agent2"), "record"), "DEMOSERVER", "3");
  };
  // All but what the killed agent's ring held arrives, long before the
  // server's get (a minute's wait) would end and make a call.
  EXPECT_TRUE(vela_test::within(30s, [&] { return serverRecords() >= 2u * kRequests - 30; }))
      << peers->output("agent2");
  EXPECT_TRUE(serverAttached("agent2")) << peers->output("agent2");
  // The server's last request, now reported to the new agent as well.
  EXPECT_EQ(peers->finish(peers->start("last", {HOZTEST_CLIENT, "-n", "1", "-b", "1024"})), 0);
  const int serverStatus = peers->finish(server);
  unsetenv("PYLMQS_QMGRDIR");
  EXPECT_TRUE(WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << peers->output("server");
  EXPECT_LE(serverRecords(), 2u * kRequests + 2) << peers->output("agent2");
  stopAgent(second, "agent2");
}

// The pair against the agent itself, juqapipe, tracing its worker threads.
class AgentPair : public MonitoringPair {
 protected:
  // Occurrences of the text in a file.
  static size_t countIn(const std::string& path, const std::string& text) {
    const std::string contents = vela_test::fileContents(path);
    size_t count = 0;
    for (size_t at = contents.find(text); at != std::string::npos; at = contents.find(text, at + 1))
      ++count;
    return count;
  }
  // Waits (bounded) until the file holds the text `count` times.
  static bool waitCounted(const std::string& path, const std::string& text, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (countIn(path, text) < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(50ms);
    return countIn(path, text) >= count;
  }
  // Back once the agent waits for inline services; its home is the test's
  // folder unless one is named, and `as` runs `program` under another
  // identity.
  pid_t startJuqapipe(const std::string& tag, const std::string& trace,
                      const std::string& home = "", std::vector<std::string> as = {},
                      const std::string& program = HOZTEST_JUQAPIPE) {
    useHome(home.empty() ? folder : home);
    setenv("AGENTFW_PORT", "0", 1);
    setenv("SAQ_RAS1", "juqapipe=0x10", 1);
    setenv("SAQ_RAS1_FILE", trace.c_str(), 1);
    as.insert(as.end(), {program, "fast"});
    const pid_t agent = peers->start(tag, as);
    unsetenv("SAQ_RAS1");
    unsetenv("SAQ_RAS1_FILE");
    EXPECT_TRUE(waitCounted(trace, "Waiting for new inline service", 1)) << peers->output(tag);
    return agent;
  }
  // The agent home the viewer and curl read.
  void useHome(const std::string& home) {
    setenv("ORVANE_HOME", home.c_str(), 1);
    setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
  }
  // A table as the viewer shows it, every column.
  std::string view(const char* table) {
    const std::string tag = std::string("view-") + table;
    EXPECT_EQ(peers->finish(peers->start(tag, {HOZTEST_VIEW, "--all-columns", table})), 0)
        << peers->output(tag);
    return peers->output(tag);
  }
  // What a program prints, run to its end.
  std::string ran(const std::string& tag, std::vector<std::string> argv) {
    EXPECT_EQ(peers->finish(peers->start(tag, std::move(argv))), 0) << peers->output(tag);
    return peers->output(tag);
  }
  std::string curl(const std::string& path) {
    std::string port =
        vela_test::fileContents(std::string(getenv("ORVANE_HOME")) + "/run/juqapipe.port");
    port.erase(port.find_last_not_of(" \n") + 1);
    return ran("curl", {"/usr/bin/curl", "-s", "-g", "http://127.0.0.1:" + port + path});
  }
  void shutdown(pid_t agent, const std::string& tag) {
    EXPECT_EQ(peers->finish(peers->start("shutdown", {HOZTEST_JUQAPIPE, "SHUTDOWN"})), 0);
    const int status = peers->finish(agent);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output(tag);
  }
};

// Every record reaches its cache thread's gate, both routers end cleanly
// when the processes do, and the tables count the traffic.
TEST_F(AgentPair, TheAgentDrainsEveryRecordAndItsRoutersEndCleanly) {
  const std::string trace = folder + "/agent-trace.log";
  const pid_t agent = startJuqapipe("agent", trace);
  const int status = peers->finish(startPair(std::to_string(kRequests)));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  EXPECT_TRUE(waitCounted(trace, "terminating", 2)) << vela_test::fileContents(trace);
  EXPECT_EQ(countIn(trace, "Data type 3, length 1288"), 4u * kRequests);
  EXPECT_EQ(countIn(trace, "Data type 1, length"), static_cast<size_t>(kRequests));
  EXPECT_EQ(countIn(trace, "Not a client"), 0u);
  const std::string servers = view("JUQ.SVRSTATUS");
  EXPECT_NE(servers.find("DEMOSERVER"), std::string::npos);
  // The platform shown is the system the processes run on.
  EXPECT_EQ(servers.find("Windows NT"), std::string::npos) << servers;
  EXPECT_NE(servers.find("Linux"), std::string::npos) << servers;
  const std::string instances = view("JUQ.INSTANCES");
  for (const char* name : {"DEMOSERVER", "DEMOCLIENT"})
    EXPECT_NE(instances.find(name), std::string::npos) << instances;
  const std::string counts = view("JUQ.TFCCNTS");
  const auto sum = [&](const char* first, const char* second) {
    return columnOf(counts, "DEMOSERVER", "DEMOSERVICE", first) +
           columnOf(counts, "DEMOSERVER", "DEMOSERVICE", second);
  };
  EXPECT_EQ(sum("reqcount", "hreqcount"), kRequests) << counts;
  EXPECT_EQ(sum("rspcount", "hrspcount"), kRequests) << counts;
  // The client's end-to-end records become its journeys: the newest
  // `etemessages` (10 by default) of them.
  const std::string journeys = view("JUQ.ETECOMPS");
  std::istringstream rows(journeys);
  size_t clientJourneys = 0;
  for (std::string row; std::getline(rows, row);)
    if (row.find(" DEMOCLIENT ") != std::string::npos &&
        row.find(" DEMOSERVICE ") != std::string::npos)
      ++clientJourneys;
  EXPECT_EQ(clientJourneys, 10u) << journeys;
  // The server's traffic since its element came online, in hundredths of
  // a message a second: an interval under a second counts as none.
  std::string rates;
  const auto rateDeadline = std::chrono::steady_clock::now() + 60s;
  while (columnOf(rates = view("JUQ.MSGRATE"), "DEMOSERVER", "DEMOSERVICE", "msgrate") <= 0 &&
         std::chrono::steady_clock::now() < rateDeadline)
    std::this_thread::sleep_for(100ms);
  EXPECT_GT(columnOf(rates, "DEMOSERVER", "DEMOSERVICE", "msgrate"), 0) << rates;
  // The client's watch state.
  const std::string watches = view("JUQ.ETESTATUS");
  EXPECT_NE(watches.find(" DEMOCLIENT "), std::string::npos) << watches;

  // A scraper reads the same counts, every line in the exposition format.
  const std::string metrics = curl("/metrics");
  const std::regex sample(R"re(^[a-z_][a-z0-9_]*(\{([a-z_][a-z0-9_]*="[^"]*",?)*\})? -?[0-9]+$)re");
  std::map<std::string, long> served;
  std::istringstream lines(metrics);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# ", 0) == 0) continue;
    EXPECT_TRUE(std::regex_match(line, sample)) << line;
    if (line.find("DEMOSERVER") == std::string::npos ||
        line.find("\"DEMOSERVICE\"") == std::string::npos)
      continue;
    const std::string metric = line.substr(0, line.find('{'));
    served[metric] += std::stol(line.substr(line.rfind(' ') + 1));
  }
  EXPECT_EQ(served["juq_tfccnts_reqcount"] + served["juq_tfccnts_hreqcount"], kRequests) << metrics;
  EXPECT_EQ(served["juq_tfccnts_rspcount"] + served["juq_tfccnts_hrspcount"], kRequests) << metrics;
  shutdown(agent, "agent");
}

// The pair at full speed: tens of thousands of requests. The exits' rings
// are not blocking: one that fills while the agent is starved of the CPU
// (a busy machine) loses records, and the writer flags each loss for the
// agent to report. So each element's requests are all counted, or the
// agent has reported the loss; a count never passes the requests (the
// agent's view is polled until the counts settle).
TEST_F(AgentPair, TensOfThousandsOfRequestsAreAllCountedOrTheLossIsReported) {
  constexpr long kMany = 20000;
  const std::string trace = folder + "/agent-trace.log";
  const pid_t agent = startJuqapipe("agent", trace);
  const int status = peers->finish(startPair(std::to_string(kMany)));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  // Both routers end once they have read their rings dry.
  EXPECT_TRUE(waitCounted(trace, "terminating", 2)) << vela_test::fileContents(trace);
  const auto counted = [&](const std::string& counts, const char* element) {
    return columnOf(counts, element, "DEMOSERVICE", "reqcount") +
           columnOf(counts, element, "DEMOSERVICE", "hreqcount");
  };
  const std::string errorLog = folder + "/logs/HOZXCERR.log";
  const auto lossReported = [&] {
    return vela_test::fileContents(errorLog).find("HOZRC_FAILED_DQ_NOROOM") != std::string::npos;
  };
  std::string counts;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  for (;;) {
    counts = ran("counts",
                 {HOZTEST_VIEW, "--columns", "buselmt,busservc,reqcount,hreqcount", "JUQ.TFCCNTS"});
    const bool all =
        counted(counts, "DEMOSERVER") == kMany && counted(counts, "DEMOCLIENT") == kMany;
    if (all || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(200ms);
  }
  for (const char* element : {"DEMOSERVER", "DEMOCLIENT"}) {
    const long seen = counted(counts, element);
    EXPECT_LE(seen, kMany) << element << "\n" << counts;
    EXPECT_TRUE(seen == kMany || (seen >= 0 && lossReported()))
        << element << ": " << kMany - seen << " requests neither counted nor reported lost\n"
        << counts << vela_test::fileContents(errorLog);
  }
  shutdown(agent, "agent");
}

// An agent that gets no CPU while the pair runs on (stopped here, so the
// rings surely fill): the records beyond the rings and the writers' local
// queues are lost, each element's count falls short, and the agent reports
// the loss once it runs again. Nothing is counted twice or made up.
TEST_F(AgentPair, RecordsLostWhileTheAgentIsStarvedAreReported) {
  constexpr long kMany = 4000;
  const std::string trace = folder + "/agent-trace.log";
  const pid_t agent = startJuqapipe("agent", trace);
  const pid_t pair = startPair(std::to_string(kMany));
  // Both processes report before the agent stops.
  std::string counts;
  const auto started = std::chrono::steady_clock::now() + 120s;
  do {
    counts = ran("counts", {HOZTEST_VIEW, "--columns", "buselmt,busservc,reqcount", "JUQ.TFCCNTS"});
  } while ((columnOf(counts, "DEMOSERVER", "DEMOSERVICE", "reqcount") <= 0 ||
            columnOf(counts, "DEMOCLIENT", "DEMOSERVICE", "reqcount") <= 0) &&
           std::chrono::steady_clock::now() < started);
  ASSERT_EQ(kill(agent, SIGSTOP), 0);
  const int status = peers->finish(pair);
  ASSERT_EQ(kill(agent, SIGCONT), 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  EXPECT_TRUE(waitCounted(trace, "terminating", 2)) << vela_test::fileContents(trace);
  const std::string errorLog = folder + "/logs/HOZXCERR.log";
  vela_test::within(60s, [&] {
    return vela_test::fileContents(errorLog).find("HOZRC_FAILED_DQ_NOROOM") != std::string::npos;
  });
  EXPECT_NE(vela_test::fileContents(errorLog).find("HOZRC_FAILED_DQ_NOROOM"), std::string::npos)
      << vela_test::fileContents(errorLog);
  counts = ran("counts", {HOZTEST_VIEW, "--columns", "buselmt,busservc,reqcount", "JUQ.TFCCNTS"});
  for (const char* element : {"DEMOSERVER", "DEMOCLIENT"}) {
    const long seen = columnOf(counts, element, "DEMOSERVICE", "reqcount");
    EXPECT_GT(seen, 0) << element << "\n" << counts;
    EXPECT_LT(seen, kMany) << element << "\n" << counts;
  }
  shutdown(agent, "agent");
}

// A server that ends while the agent gets no CPU: its last flush gives up
// after its bound with records still queued in the process. They are lost,
// and the agent, running again, reports the loss: no record is gone unsaid
// although the local queue never overflowed.
TEST_F(AgentPair, RecordsQueuedAtAnEndTheAgentMissedAreReportedLost) {
  constexpr int kLater = 200;
  const std::string trace = folder + "/agent-trace.log";
  const pid_t agent = startJuqapipe("agent", trace);
  fs::create_directories(folder + "/qmgr");
  setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
  const pid_t server =
      peers->start("server", {HOZTEST_SERVER, "-t", "1", "-n", std::to_string(kLater + 1)});
  ASSERT_TRUE(peers->waitForOutput(server, "server", "ready", 120s)) << peers->output("server");
  EXPECT_EQ(peers->finish(peers->start("first", {HOZTEST_CLIENT, "-n", "1", "-b", "1024"})), 0);
  const auto served = [&] {
    return columnOf(
        ran("counts", {HOZTEST_VIEW, "--columns", "buselmt,busservc,reqcount", "JUQ.TFCCNTS"}),
        "DEMOSERVER", "DEMOSERVICE", "reqcount");
  };
  // Each look runs the viewer: a slower poll than within()'s.
  const auto seen = std::chrono::steady_clock::now() + 120s;
  while (served() < 1 && std::chrono::steady_clock::now() < seen)
    std::this_thread::sleep_for(100ms);
  ASSERT_EQ(served(), 1);
  ASSERT_EQ(kill(agent, SIGSTOP), 0);
  const int later = peers->finish(
      peers->start("later", {HOZTEST_CLIENT, "-n", std::to_string(kLater), "-b", "1024"}));
  const int serverStatus = peers->finish(server);
  ASSERT_EQ(kill(agent, SIGCONT), 0);
  unsetenv("PYLMQS_QMGRDIR");
  EXPECT_TRUE(WIFEXITED(later) && WEXITSTATUS(later) == 0) << peers->output("later");
  EXPECT_TRUE(WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << peers->output("server");
  const std::string errorLog = folder + "/logs/HOZXCERR.log";
  const auto reported = [&] {
    return vela_test::fileContents(errorLog).find("HOZRC_FAILED_DQ_NOROOM") != std::string::npos;
  };
  vela_test::within(60s, reported);
  EXPECT_TRUE(reported()) << vela_test::fileContents(errorLog);
  const long counted = served();
  EXPECT_GE(counted, 1);
  EXPECT_LT(counted, kLater + 1);
  shutdown(agent, "agent");
}

// While the pair runs the agent lists a subnode for each element, with
// the client's and the server's affinity texts.
TEST_F(AgentPair, TheElementsSubnodesAreListedWhileTheirProcessesRun) {
  const std::string trace = folder + "/agent-trace.log";
  const pid_t agent = startJuqapipe("agent", trace);
  const pid_t pair = startPair("400");
  const auto listed = [&](const std::string& text) {
    return text.find("\nDEMOSERVER0001:") != std::string::npos &&
           text.find("\nDEMOCLIENT0001:") != std::string::npos;
  };
  std::string subnodes;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (!listed(subnodes = ran("subnodes", {HOZTEST_VIEW, "--subnodes"})) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(listed(subnodes)) << subnodes;
  const std::string json = curl("/subnodes");
  for (
      const char* expected :
      {R"("affinity":"0000000000000000000000000800000000000000000","product":"UQ","version":"03.02.00")",
       R"("affinity":"0000000000000000000000000G00000000000000000","product":"UQ","version":"03.02.00")"})
    EXPECT_NE(json.find(expected), std::string::npos) << json;
  const int status = peers->finish(pair);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  EXPECT_TRUE(waitCounted(trace, "terminating", 2)) << vela_test::fileContents(trace);
  shutdown(agent, "agent");
}

// With the watch add-on installed, every journey of the client is handed
// to its log, with the client process's window data.
TEST_F(AgentPair, TheWatchAddOnLogsEveryJourneyOfTheClient) {
  const std::string trace = folder + "/agent-trace.log";
  const std::string logs = folder + "/ezn";
  fs::create_directories(logs);
  setenv("HOZLUMTLIB", HOZTEST_LUMETRA, 1);
  setenv("EZNLOGDIR", logs.c_str(), 1);
  const pid_t agent = startJuqapipe("agent", trace);
  unsetenv("HOZLUMTLIB");
  unsetenv("EZNLOGDIR");
  const int status = peers->finish(startPair(std::to_string(kRequests)));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  EXPECT_TRUE(waitCounted(trace, "terminating", 2)) << vela_test::fileContents(trace);
  const auto journeys = [&] {
    std::vector<std::string> lines;
    for (const auto& file : fs::directory_iterator(logs)) {
      std::istringstream in(vela_test::fileContents(file.path().string()));
      for (std::string line; std::getline(in, line);)
        if (line.rfind("ete ", 0) == 0) lines.push_back(line);
    }
    return lines;
  };
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (journeys().size() < static_cast<size_t>(kRequests) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  const std::vector<std::string> logged = journeys();
  ASSERT_EQ(logged.size(), static_cast<size_t>(kRequests)) << vela_test::fileContents(trace);
  std::set<std::string> themes;
  for (const std::string& line : logged) {
    EXPECT_NE(line.find(" client=DEMOCLIENT "), std::string::npos) << line;
    EXPECT_NE(line.find(" service=DEMOSERVICE "), std::string::npos) << line;
    themes.insert(line.substr(0, line.find(' ', 10)));
  }
  EXPECT_EQ(themes.size(), static_cast<size_t>(kRequests)) << "one line per journey";
  EXPECT_EQ(countIn(trace, "Lumetra may not be installed"), 0u);
  shutdown(agent, "agent");
}

// Two agents on one machine, each with its own instance, home and port:
// the server's hops run under agent A, the client's under agent B, which
// its processes name as catcher. The server's in-flight records reach B
// over HTTP, and B's end-to-end rows show the whole journey.
TEST_F(AgentPair, TwoAgentsOneJourneyTheCatcherSeesItWhole) {
  constexpr int kTrips = 6;
  setDirectory("detail", true);
  const std::string homeA = folder + "/a", homeB = folder + "/b";
  fs::create_directories(homeA);
  fs::create_directories(homeB);
  const std::string instanceA = instance + "A", instanceB = instance + "B";
  setenv("HOZINSTANCE", instanceA.c_str(), 1);
  const pid_t agentA = startJuqapipe("agentA", homeA + "/trace.log", homeA);
  setenv("HOZINSTANCE", instanceB.c_str(), 1);
  const pid_t agentB = startJuqapipe("agentB", homeB + "/trace.log", homeB);
  fs::create_directories(folder + "/qmgr");
  setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
  setenv("HOZINSTANCE", instanceA.c_str(), 1);
  const pid_t server =
      peers->start("server", {HOZTEST_SERVER, "-t", "1", "-n", std::to_string(kTrips)});
  ASSERT_TRUE(peers->waitForOutput(server, "server", "ready", 120s)) << peers->output("server");
  setenv("HOZINSTANCE", instanceB.c_str(), 1);
  const int clientStatus = peers->finish(
      peers->start("client", {HOZTEST_CLIENT, "-n", std::to_string(kTrips), "-b", "1024"}));
  EXPECT_TRUE(WIFEXITED(clientStatus) && WEXITSTATUS(clientStatus) == 0) << peers->output("client");
  const int serverStatus = peers->finish(server);
  EXPECT_TRUE(WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << peers->output("server");
  unsetenv("PYLMQS_QMGRDIR");
  // B's tables: the client's journeys, with the server's hops among them,
  // and the server's in-flight events, which only A saw first hand.
  useHome(homeB);
  const auto rowsWith = [](const std::string& text, const std::vector<std::string>& words) {
    std::istringstream rows(text);
    size_t count = 0;
    for (std::string row; std::getline(rows, row);) {
      bool all = true;
      for (const std::string& word : words) all = all && row.find(word) != std::string::npos;
      count += all ? 1 : 0;
    }
    return count;
  };
  std::string inflight;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  const std::vector<std::string> serverHop = {
      "DEMOCOMPONENT.DEMOSERVER [Get Request, Put Response]"};
  while (rowsWith(inflight = view("JUQ.INFLIGHT"), serverHop) < static_cast<size_t>(kTrips) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(200ms);
  EXPECT_EQ(rowsWith(inflight, serverHop), static_cast<size_t>(kTrips))
      << inflight << vela_test::fileContents(homeA + "/trace.log");
  EXPECT_EQ(rowsWith(view("JUQ.ETECOMPS"), {" DEMOCLIENT ", " DEMOSERVICE "}),
            static_cast<size_t>(kTrips));
  const std::string detail = view("JUQ.ETECOMPD");
  EXPECT_GT(rowsWith(detail, {"DEMOSERVER"}), 0u) << detail;
  EXPECT_GT(rowsWith(detail, {"DEMOCLIENT"}), 0u) << detail;
  // A keeps no journey of the client: its element never ran there.
  useHome(homeA);
  EXPECT_EQ(rowsWith(view("JUQ.ETECOMPS"), {" DEMOCLIENT "}), 0u);
  setenv("HOZINSTANCE", instanceA.c_str(), 1);
  shutdown(agentA, "agentA");
  useHome(homeB);
  setenv("HOZINSTANCE", instanceB.c_str(), 1);
  shutdown(agentB, "agentB");
}

// A server killed without detaching: its router finds the writer gone and
// the server's row shows no active process; the next activity check (its
// timers wait at most 2 s here) drops it from the inline-service file.
TEST_F(AgentPair, AKilledServerIsShownStoppedAndTheActivityCheckDropsIt) {
  const std::string trace = folder + "/agent-trace.log";
  setenv("AGENTFW_TIMER_LIMIT", "2", 1);
  const pid_t agent = startJuqapipe("agent", trace);
  unsetenv("AGENTFW_TIMER_LIMIT");
  setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
  fs::create_directories(folder + "/qmgr");
  const pid_t server = peers->start("server", {HOZTEST_SERVER, "-t", "1", "-n", "1000"});
  unsetenv("PYLMQS_QMGRDIR");
  ASSERT_TRUE(peers->waitForOutput(server, "server", "ready", 120s)) << peers->output("server");
  const std::string services = folder + "/AGX/HOZRST";
  const auto stateIs = [&](long active, bool recorded) {
    const std::string rows = view("JUQ.SVRSTATUS");
    return columnOf(rows, "DEMOSERVER", "DEMOSERVER", "actprocs") == active &&
           (active != 0 || columnOf(rows, "DEMOSERVER", "DEMOSERVER", "status") == 0) &&
           (vela_test::fileContents(services).find("DEMOSERVER") != std::string::npos) == recorded;
  };
  const auto waitFor = [&](long active, bool recorded) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!stateIs(active, recorded) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(200ms);
    return stateIs(active, recorded);
  };
  ASSERT_TRUE(waitFor(1, true)) << view("JUQ.SVRSTATUS") << view("JUQ.INSTANCES");
  // The objects the server made under its own id: its kill removes none.
  const std::string serverPrefix = "WYNAVO" + instance + "-" + std::to_string(server) + "-";
  const auto serverObjects = [&] {
    std::vector<std::string> names;
    for (const std::string& name : vela_test::instanceObjects(instance))
      if (name.starts_with(serverPrefix)) names.push_back(name);
    return names;
  };
  ASSERT_FALSE(serverObjects().empty());
  kill(server, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(server), SIGKILL)) << peers->output("server");
  EXPECT_TRUE(waitFor(0, false)) << view("JUQ.SVRSTATUS");
  // The running agent's activity check reclaims them: killed writers leave
  // nothing that piles up beside an agent that runs for months.
  EXPECT_TRUE(vela_test::within(60s, [&] { return serverObjects().empty(); }))
      << serverObjects().front();
  const std::string instances = view("JUQ.INSTANCES");
  EXPECT_GT(columnOf(instances, "DEMOSERVER", "DEMOSERVER", "termtime"), 0) << instances;
  EXPECT_EQ(countIn(folder + "/logs/HOZXCERR.log", "HOZRST"), 0u);
  shutdown(agent, "agent");
}

// An agent of another user cannot open the events of a process that made
// them for none of its user's groups: its error log says whose the event
// is and what to set, where the code alone said nothing of why.
TEST_F(AgentPair, AnAgentOfAnotherUserNamesTheOwnerOfAnEventItCannotOpen) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || !nobody || access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root, the user nobody and setpriv";
  // A build in a folder of the owner's alone is not the user's to run: the
  // agent runs from a mirror of it, with its home beside.
  const vela_test::ReachableBuild reachable({HOZTEST_JUQAPIPE});
  const std::string home = reachable.root() + "/nobody";
  fs::create_directories(home);
  ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  if (const std::string why = reachable.unreachableBy(nobody->pw_uid, nobody->pw_gid); !why.empty())
    GTEST_SKIP() << why;
  const std::vector<std::string> asNobody = {
      "/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
      "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
  const pid_t agent = startJuqapipe("agent", home + "/agent-trace.log", home, asNobody,
                                    reachable.path(HOZTEST_JUQAPIPE));
  setenv("HOZAGENTUSER", "nobody", 1);
  const pid_t pair = startPair("1");
  unsetenv("HOZAGENTUSER");
  EXPECT_EQ(peers->finish(pair), 0) << peers->output("pair");
  const std::string log = home + "/logs/HOZXCERR.log";
  EXPECT_TRUE(waitCounted(log, " belongs to user 0 and is not open to this agent", 1))
      << vela_test::fileContents(log);
  std::vector<std::string> stop = asNobody;
  stop.insert(stop.end(), {reachable.path(HOZTEST_JUQAPIPE), "SHUTDOWN"});
  EXPECT_EQ(peers->finish(peers->start("shutdown", stop)), 0) << peers->output("shutdown");
  EXPECT_EQ(peers->finish(agent), 0) << peers->output("agent");
}

// A server of four threads is four attached connections. Once it has
// served and ended, the first look at its row that shows none attached
// shows no process either: its connections left the counts with it, not
// at the activity check a minute later.
TEST_F(AgentPair, AServerOfManyThreadsLeavesTheCountsWhenItEnds) {
  const pid_t agent = startJuqapipe("agent", folder + "/agent-trace.log");
  setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
  fs::create_directories(folder + "/qmgr");
  constexpr int kThreads = 4;
  const pid_t server = peers->start(
      "server", {HOZTEST_SERVER, "-t", std::to_string(kThreads), "-n", std::to_string(kThreads)});
  ASSERT_TRUE(peers->waitForOutput(server, "server", "ready", 120s)) << peers->output("server");
  std::string rows;
  const auto figure = [&](const char* column) {
    return columnOf(rows, "DEMOSERVER", "DEMOSERVER", column);
  };
  ASSERT_TRUE(vela_test::within(120s, [&] {
    rows = view("JUQ.SVRSTATUS");
    return figure("actprocs") == kThreads;
  })) << rows;
  EXPECT_EQ(figure("monprocs"), kThreads) << rows;
  const int asked = peers->finish(
      peers->start("client", {HOZTEST_CLIENT, "-n", std::to_string(kThreads), "-b", "1024"}));
  unsetenv("PYLMQS_QMGRDIR");
  ASSERT_TRUE(WIFEXITED(asked) && WEXITSTATUS(asked) == 0) << peers->output("client");
  const int served = peers->finish(server);
  ASSERT_TRUE(WIFEXITED(served) && WEXITSTATUS(served) == 0) << peers->output("server");
  ASSERT_TRUE(vela_test::within(120s, [&] {
    rows = view("JUQ.SVRSTATUS");
    return figure("actprocs") == 0;
  })) << rows;
  EXPECT_EQ(figure("monprocs"), 0) << rows;
  shutdown(agent, "agent");
}

// The directory keeps one server process at least (its default minimum):
// a stop while only that one runs stops nothing, and says so rather than
// answering done; the server goes on. So too once the agent was killed and
// the server, known to the new one from the restart file, has attached to
// it: it is counted once, not as the file's process besides.
TEST_F(AgentPair, AStopWithNothingAboveTheMinimumSaysNothingStops) {
  const pid_t first = startJuqapipe("agent1", folder + "/agent1-trace.log");
  setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
  fs::create_directories(folder + "/qmgr");
  const pid_t server = peers->start("server", {HOZTEST_SERVER, "-t", "1", "-n", "1000"});
  unsetenv("PYLMQS_QMGRDIR");
  ASSERT_TRUE(peers->waitForOutput(server, "server", "ready", 120s)) << peers->output("server");
  const auto figure = [&](const char* column) {
    return columnOf(view("JUQ.SVRSTATUS"), "DEMOSERVER", "DEMOSERVER", column);
  };
  pid_t agent = first;
  for (const std::string round : {"1", "2"}) {
    SCOPED_TRACE("agent " + round);
    if (round == "2") {
      kill(agent, SIGKILL);
      EXPECT_TRUE(vela_test::killedBy(peers->finish(agent), SIGKILL)) << peers->output("agent1");
      agent = startJuqapipe("agent2", folder + "/agent2-trace.log");
      // Before the idle server's next call the new agent counts it from the
      // restart file; attached or not, it is one process.
      EXPECT_EQ(figure("monprocs"), 1) << view("JUQ.SVRSTATUS");
      // An idle server registers again at its next call.
      setenv("PYLMQS_QMGRDIR", (folder + "/qmgr").c_str(), 1);
      const int asked =
          peers->finish(peers->start("client", {HOZTEST_CLIENT, "-n", "1", "-b", "1024"}));
      unsetenv("PYLMQS_QMGRDIR");
      ASSERT_TRUE(WIFEXITED(asked) && WEXITSTATUS(asked) == 0) << peers->output("client");
    }
    ASSERT_TRUE(vela_test::within(120s, [&] { return figure("actprocs") == 1; }))
        << view("JUQ.SVRSTATUS");
    EXPECT_EQ(figure("monprocs"), 1) << view("JUQ.SVRSTATUS");
    const pid_t stop =
        peers->start("stop" + round, {HOZTEST_JUQAPIPE, "-stop", "-n", "DEMOSERVER"});
    const int status = peers->finish(stop);
    const std::string said = peers->output("stop" + round);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("juqapipe: nothing stops: the element runs no process above its minimum "
                        "(result 94)"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("done"), std::string::npos) << said;
    EXPECT_EQ(figure("actprocs"), 1);
    EXPECT_EQ(waitpid(server, nullptr, WNOHANG), 0) << peers->output("server");
  }
  kill(server, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(server), SIGKILL)) << peers->output("server");
  shutdown(agent, "agent2");
}

// The agent killed while the pair serves: no request fails, a new agent
// starts under the abandoned lock and both processes register with it.
// Requests enough that the pair still serves once the new agent is up
// (its start takes a while; the pair without an agent does not slow).
TEST_F(AgentPair, AKilledAgentIsReplacedWhileThePairServes) {
  const std::string first = folder + "/agent1-trace.log";
  const pid_t agent1 = startJuqapipe("agent1", first);
  const pid_t pair = startPair("4000");
  ASSERT_TRUE(waitCounted(first, "Data type 3, length", 20)) << peers->output("agent1");
  kill(agent1, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(agent1), SIGKILL)) << peers->output("agent1");
  const std::string second = folder + "/agent2-trace.log";
  const pid_t agent2 = startJuqapipe("agent2", second);
  const int status = peers->finish(pair);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers->output("pair");
  EXPECT_TRUE(waitCounted(second, "terminating", 2)) << vela_test::fileContents(second);
  EXPECT_GT(countIn(second, "Data type 3, length"), 0u);
  const std::string instances = view("JUQ.INSTANCES");
  for (const char* name : {"DEMOSERVER", "DEMOCLIENT"})
    EXPECT_NE(instances.find(name), std::string::npos) << instances;
  // What the killed agent had taken is gone with it: the new one counts no
  // request twice.
  const long counted = columnOf(view("JUQ.TFCCNTS"), "DEMOSERVER", "DEMOSERVICE", "reqcount");
  EXPECT_GT(counted, 0);
  EXPECT_LE(counted, 4000);
  shutdown(agent2, "agent2");
  // Nothing of either agent or of the pair stays behind: no named object of
  // the instance, no port file in the agent's folder.
  EXPECT_EQ(vela_test::instanceObjects(instance), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder + "/run/juqapipe.port"));
}

// What another process of the group can do to the channel's objects: cut
// one to nothing while the pair serves.
void shrinkToNothing(const std::string& name) {
  const int fd = shm_open(("/" + name).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << name;
  EXPECT_EQ(ftruncate(fd, 0), 0) << name;
  close(fd);
}

off_t objectBytes(const std::string& name) {
  struct stat status {};
  return stat(("/dev/shm/" + name).c_str(), &status) == 0 ? status.st_size : -1;
}

// The name a stored name record holds (a 32-bit kind, then the name).
std::string storedName(const unsigned char* record) {
  const char* name = reinterpret_cast<const char*>(record + 4);
  return std::string(name, strnlen(name, 100));
}

// An object of the channel, read as any process of the group may.
std::string storedNameIn(const std::string& object, size_t offset) {
  osl::NamedMemory memory;
  osl::NamedAccess anyone;
  anyone.anyOwner = true;
  if (osl::NamedMemory::open(object, memory, anyone) != 0 || memory.size() < offset + 104)
    return std::string();
  return storedName(static_cast<const unsigned char*>(memory.data()) + offset);
}

// A table of the anchor, as the agent publishes it: the bare prefix names
// the anchor, whose agent entry names the application table at 44 and the
// subsystem table at 168.
constexpr size_t kApplicationTableAt = 44;
constexpr size_t kSubsystemTableAt = 168;
std::string anchorTableName(const std::string& instance, size_t at) {
  const std::string anchor = storedNameIn("WYNAVO" + instance, 0);
  return anchor.empty() ? anchor : storedNameIn(anchor, at);
}

std::string applicationTableName(const std::string& instance) {
  return anchorTableName(instance, kApplicationTableAt);
}

// The ring the agent made for the sample client's service: named at 2564
// of the table entry whose service object name (at 120) is the client's.
std::string clientRingName(const std::string& instance) {
  constexpr size_t kEntryBytes = 2668;
  const std::string table = applicationTableName(instance);
  osl::NamedMemory memory;
  osl::NamedAccess anyone;
  anyone.anyOwner = true;
  if (table.empty() || osl::NamedMemory::open(table, memory, anyone) != 0) return std::string();
  const auto* bytes = static_cast<const unsigned char*>(memory.data());
  // The name is padded with blanks to its width.
  const std::string client = "DEMOCLIENT ";
  for (size_t at = 0; at + kEntryBytes <= memory.size(); at += kEntryBytes)
    if (std::memcmp(bytes + at + 120, client.data(), client.size()) == 0)
      return storedName(bytes + at + 2564);
  return std::string();
}

// The client's ring or the application table cut to nothing under a live
// pair: neither the client nor the agent ends on it. The agent reports it
// and drops that connection (or makes the table afresh), the client
// registers again and goes on being counted, and every request is
// answered.
TEST_F(AgentPair, AnObjectShrunkUnderThePairDropsOneConnectionAndNobodyCrashes) {
  const struct {
    const char* what;
    std::string (*name)(const std::string&);
  } cases[] = {{"the client's ring", clientRingName},
               {"the application table", applicationTableName}};
  int round = 0;
  for (const auto& shrunk : cases) {
    SCOPED_TRACE(shrunk.what);
    // A trace of this agent's own: the waits below count its lines only.
    const std::string trace = folder + "/agent-trace-" + std::to_string(++round) + ".log";
    const pid_t agent = startJuqapipe("agent", trace);
    const pid_t pair = startPair("3000");
    ASSERT_TRUE(waitCounted(trace, "Data type 3, length", 20)) << peers->output("agent");
    const std::string name = shrunk.name(instance);
    ASSERT_FALSE(name.empty()) << shrunk.what;
    ASSERT_GT(objectBytes(name), 0) << name;
    const size_t before = countIn(trace, "Data type 3, length");
    shrinkToNothing(name);
    // Records go on reaching the agent through a connection made afresh.
    EXPECT_TRUE(waitCounted(trace, "Data type 3, length", before + 200)) << peers->output("agent");
    const int status = peers->finish(pair);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n"
                                                               << peers->output("pair");
    // The agent's router reports it at its next read, at the latest at the
    // flush when the connection ends.
    const std::string errors = folder + "/logs/HOZXCERR.log";
    EXPECT_TRUE(waitCounted(errors, "Detail(HOZRC_FAILED_SHM_READ)", 1))
        << vela_test::fileContents(errors);
    EXPECT_EQ(kill(agent, 0), 0) << "the agent goes on";
    shutdown(agent, "agent");
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(folder + "/logs");
  }
}

// A table of the agent's cut to nothing by another process of the group is
// made afresh and said at once, well before the activity check's first
// look a minute after the start would find it.
TEST_F(AgentPair, ATableCutShortIsMadeAfreshAtOnce) {
  const struct {
    const char* what;
    size_t at;
  } cases[] = {{"the application table", kApplicationTableAt},
               {"the subsystem table", kSubsystemTableAt}};
  int round = 0;
  for (const auto& cut : cases) {
    SCOPED_TRACE(cut.what);
    const std::string trace = folder + "/agent-trace-" + std::to_string(++round) + ".log";
    const pid_t agent = startJuqapipe("agent", trace);
    const std::string name = anchorTableName(instance, cut.at);
    ASSERT_FALSE(name.empty());
    ASSERT_GT(objectBytes(name), 0) << name;
    shrinkToNothing(name);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string fresh = anchorTableName(instance, cut.at);
    while ((fresh == name || objectBytes(fresh) <= 0) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      fresh = anchorTableName(instance, cut.at);
    }
    EXPECT_NE(fresh, name) << "not made afresh\n" << vela_test::fileContents(trace);
    EXPECT_GT(objectBytes(fresh), 0) << fresh;
    const std::string errors = folder + "/logs/HOZXCERR.log";
    EXPECT_TRUE(waitCounted(errors, "Detail(HOZRC_FAILED_SHM_READ)", 1))
        << vela_test::fileContents(errors);
    shutdown(agent, "agent");
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(folder + "/logs");
  }
}

}  // namespace
