// juqapipe started against the sample configuration as the demo puts it in
// place, from the LDIF file and from a throw-away slapd loaded with it: its
// directory reads at start find every part of the layout they search, and
// an operator's commands on its server are answered as they went.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vela_test/named_objects.h"
#include "vela_test/peer_processes.h"
#include "vela_test/shell_command.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SampleDirectory : public ::testing::TestWithParam<const char*> {
 public:
  void SetUp() override {
    // A home a test: tests of one store may run at once.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    home = std::string(VELA_BINARY_DIR) + "/tests/juqapipe-sample-" + test;
    fs::remove_all(home);
    fs::create_directories(home);
    instance = "S" + std::to_string(getpid()) + GetParam();
    setenv("HOZINSTANCE", instance.c_str(), 1);
    vela_test::markTestInstance(instance);
    setenv("ORVANE_HOME", home.c_str(), 1);
    setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
    setenv("AGENTFW_PORT", "0", 1);
    setenv("PYLNODENAME", "DEMONODE", 1);
    unsetenv("NOTIFY_SOCKET");
    unsetenv("INVOCATION_ID");
    peers = std::make_unique<vela_test::PeerProcesses>(home);
  }
  void TearDown() override {
    peers.reset();
    if (fs::exists(home + "/slapd"))
      vela_test::runShell("'" JUQTEST_SLAPD_FIXTURE "' destroy '" + home + "/slapd'");
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(home);
  }

  std::string log(const char* name) const {
    return vela_test::fileContents(home + "/logs/" + name + ".log");
  }

  // How many times the error log holds the text.
  int timesInLog(const std::string& text) const {
    return vela_test::timesIn(log("HOZXCERR"), text);
  }

  std::string home;
  std::string instance;
  std::unique_ptr<vela_test::PeerProcesses> peers;
};

// The sample placed in the store, the agent started over it and its
// start's whole directory rebuild run; the PYLDIR value is returned.
std::string startOverSample(SampleDirectory& t, pid_t& agent) {
  const vela_test::ShellResult placed =
      vela_test::runShell("bash '" JUQTEST_SAMPLES "/sample_directory.sh' " +
                          std::string(t.GetParam()) + " '" + t.home + "' pylmqs5 hozspipe");
  EXPECT_EQ(placed.status, 0) << placed.output;
  // What it did comes first; the PYLDIR value is its last line.
  std::string directory = placed.output.substr(0, placed.output.find_last_not_of('\n') + 1);
  directory.erase(0, directory.find_last_of('\n') + 1);
  setenv("PYLDIR", directory.c_str(), 1);

  agent = t.peers->start("agent", {JUQTEST_AGENT, "fast"});
  // Written once the start's whole directory rebuild ran over an open store.
  EXPECT_TRUE(vela_test::waitUntil(
      [&] { return t.log("HOZXCINF").find("No startup records found") != std::string::npos; },
      120s))
      << directory << "\n"
      << t.peers->output("agent") << t.log("HOZXCINF");
  return directory;
}

void shutDown(SampleDirectory& t, pid_t agent) {
  EXPECT_EQ(t.peers->finish(t.peers->start("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0)
      << t.peers->output("shutdown");
  EXPECT_EQ(t.peers->finish(agent), 0) << t.peers->output("agent");
  EXPECT_NE(t.log("HOZXCINF").find("Termination Complete"), std::string::npos);
}

TEST_P(SampleDirectory, TheAgentsDirectoryReadsLogNoError) {
  pid_t agent = -1;
  const std::string directory = startOverSample(*this, agent);
  shutDown(*this, agent);
  EXPECT_EQ(log("HOZXCERR").find("hozapdir"), std::string::npos) << directory << "\n"
                                                                 << log("HOZXCERR");
}

// An operator's commands on the sample's server: each answer says what
// happened, and each fault is one line in the error log.
TEST_P(SampleDirectory, CommandsOnTheServerSayWhatHappenedOnce) {
  pid_t agent = -1;
  startOverSample(*this, agent);
  const char* noMaster =
      "no master server is known to the agent: the directory names none to write to (result "
      "101)\n";
  const struct {
    std::vector<std::string> words;
    const char* answer;
    const char* logged;
  } cases[] = {
      // The demo starts the server itself: its entry names this platform
      // but no program (beside the demo's own server the start gives 95).
      {{"-start", "-n", "DEMOSERVER"},
       "the element's process could not be started (result 84)\n",
       "HOZRC_CMD_AUTOSTART_FAILED DEMOSERVER"},
      {{"-cost", "-n", "DEMOSERVER", "-i"}, noMaster, "HOZRC_CMD_LDAP_NOTAVAIL"},
      {{"-unavail", "-n", "DEMOSERVER"}, noMaster, "HOZRC_FAILED_LDAPCONNECT"},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::vector<std::string> argv{JUQTEST_AGENT};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const std::string tag = "command" + std::to_string(n++);
    const int status = peers->finish(peers->start(tag, argv));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.words[0] << " " << status;
    EXPECT_TRUE(peers->output(tag).ends_with(c.answer)) << peers->output(tag);
    EXPECT_TRUE(vela_test::waitUntil([&] { return timesInLog(c.logged) > 0; }, 60s))
        << log("HOZXCERR");
    EXPECT_EQ(timesInLog(c.logged), 1) << log("HOZXCERR");
  }
  EXPECT_EQ(timesInLog("HOZRC_CMD_AUTOSTART_WRONG_ENV"), 0) << log("HOZXCERR");
  shutDown(*this, agent);
}

INSTANTIATE_TEST_SUITE_P(BothStores, SampleDirectory, ::testing::Values("file", "ldap"));

}  // namespace
