// juqapipe started against the sample configuration as the demo puts it in
// place, from the LDIF file and from a throw-away slapd loaded with it: its
// directory reads at start find every part of the layout they search.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "vela_test/named_objects.h"
#include "vela_test/peer_processes.h"
#include "vela_test/shell_command.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SampleDirectory : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    home = std::string(VELA_BINARY_DIR) + "/tests/juqapipe-sample-" + GetParam();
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

  std::string home;
  std::string instance;
  std::unique_ptr<vela_test::PeerProcesses> peers;
};

TEST_P(SampleDirectory, TheAgentsDirectoryReadsLogNoError) {
  const vela_test::ShellResult placed =
      vela_test::runShell("bash '" JUQTEST_SAMPLES "/sample_directory.sh' " +
                          std::string(GetParam()) + " '" + home + "' pylmqs5 hozspipe");
  ASSERT_EQ(placed.status, 0) << placed.output;
  // What it did comes first; the PYLDIR value is its last line.
  std::string directory = placed.output.substr(0, placed.output.find_last_not_of('\n') + 1);
  directory.erase(0, directory.find_last_of('\n') + 1);
  setenv("PYLDIR", directory.c_str(), 1);

  const pid_t agent = peers->start("agent", {JUQTEST_AGENT, "fast"});
  // Written once the start's whole directory rebuild ran over an open store.
  EXPECT_TRUE(vela_test::waitUntil(
      [&] { return log("HOZXCINF").find("No startup records found") != std::string::npos; }, 120s))
      << directory << "\n"
      << peers->output("agent") << log("HOZXCINF");
  EXPECT_EQ(peers->finish(peers->start("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0)
      << peers->output("shutdown");
  EXPECT_EQ(peers->finish(agent), 0) << peers->output("agent");
  EXPECT_NE(log("HOZXCINF").find("Termination Complete"), std::string::npos);
  EXPECT_EQ(log("HOZXCERR").find("hozapdir"), std::string::npos) << directory << "\n"
                                                                 << log("HOZXCERR");
}

INSTANTIATE_TEST_SUITE_P(BothStores, SampleDirectory, ::testing::Values("file", "ldap"));

}  // namespace
