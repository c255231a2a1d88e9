// juqapipe started as a real process in a throw-away home: one instance per
// kind, SHUTDOWN forwarded through HOZARGS, the service form's readiness
// and stop, a forged forwarding file refused, and a start after a kill.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "hozbase/kernel_names.h"
#include "hozbase/notify.h"
#include "oslayer/named_object.h"
#include "vela_test/child_end.h"
#include "vela_test/loopback_port.h"
#include "vela_test/named_objects.h"
#include "vela_test/other_user.h"
#include "vela_test/peer_processes.h"
#include "vela_test/poll_within.h"
#include "vela_test/shell_command.h"
#include "vela_test/small_disk.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class AgentProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash: one folder, removed whole.
    std::replace(test.begin(), test.end(), '/', '-');
    home = std::string(VELA_BINARY_DIR) + "/tests/juqapipe-" + test;
    fs::remove_all(home);
    fs::create_directories(home);
    instance = "J" + std::to_string(getpid()) + "X";
    setenv("HOZINSTANCE", instance.c_str(), 1);
    vela_test::markTestInstance(instance);
    setenv("ORVANE_HOME", home.c_str(), 1);
    setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
    setenv("AGENTFW_PORT", "0", 1);
    setenv("PYLDIR", ("file://" + home + "/none.ldif/cn=context,o=demo").c_str(), 1);
    unsetenv("NOTIFY_SOCKET");
    unsetenv("INVOCATION_ID");
    peers = std::make_unique<vela_test::PeerProcesses>(home);
  }
  void TearDown() override {
    peers.reset();
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(home);
  }

  std::string log(const char* name) {
    return vela_test::fileContents(home + "/logs/" + name + ".log");
  }

  // How many times the log holds the text.
  int timesInLog(const char* name, const std::string& text) {
    return vela_test::timesIn(log(name), text);
  }

  // Waits (bounded) until the log holds the text `times` times.
  bool logHolds(const char* name, const std::string& text, int times = 1) {
    for (int i = 0; i < 3000; ++i) {
      if (timesInLog(name, text) >= times) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  pid_t startAgent(const std::string& tag, const std::string& program = JUQTEST_AGENT,
                   int upCount = 1) {
    const pid_t pid = peers->start(tag, {program, "fast"});
    const char* info = program == JUQTEST_AGENT ? "HOZXCINF" : "HOZXSINF";
    EXPECT_TRUE(logHolds(info, "Initialization Complete", upCount)) << peers->output(tag);
    return pid;
  }

  // The named objects of the test's instance that exist now.
  std::string objectsLeft() const {
    std::string names;
    for (const std::string& name : vela_test::instanceObjects(instance)) names += name + " ";
    return names;
  }

  int run(const std::string& tag, std::vector<std::string> argv) {
    return peers->finish(peers->start(tag, std::move(argv)));
  }

  std::string home;
  std::string instance;
  std::unique_ptr<vela_test::PeerProcesses> peers;
};

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The datagram socket a service manager listens on for readiness; -1 when
// it cannot be bound.
int notifySocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// The instance's objects in /dev/shm are the running agent's user's: an
// agent started by another user under the same instance name does not
// start, and says whose they are.
TEST_F(AgentProcess, AStartByAnotherUserUnderTheSameInstanceSaysWhoseItIs) {
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "needs root and setpriv to start the agent as another user";
  constexpr uid_t kOther = 47301;
  const vela_test::ReachableBuild reachable({JUQTEST_AGENT});
  if (const std::string why = reachable.unreachableBy(kOther, kOther); !why.empty())
    GTEST_SKIP() << why;
  const pid_t agent = startAgent("agent");
  const std::string otherHome = reachable.root() + "/other";
  fs::create_directories(otherHome);
  ASSERT_EQ(chown(otherHome.c_str(), kOther, kOther), 0);
  const std::string id = std::to_string(kOther);
  EXPECT_EQ(exitCode(run("other",
                         {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups",
                          "/usr/bin/env", "ORVANE_HOME=" + otherHome,
                          "ORVANE_QUVO_HOME=" + otherHome, reachable.path(JUQTEST_AGENT), "fast"})),
            1)
      << peers->output("other");
  EXPECT_NE(peers->output("other").find("/dev/shm/WYNAVO" + instance + "-ALIVE belongs to user " +
                                        std::to_string(geteuid())),
            std::string::npos)
      << peers->output("other");
  EXPECT_FALSE(fs::exists(otherHome + "/logs"));
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

// A name of the instance another user made first in /dev/shm keeps the
// agent's anchor from being made: the error log says whose it is, and not
// what another user has of an instance whose name goes on from this one's.
TEST_F(AgentProcess, AnAnchorNameAnotherUserTookIsNamedInTheErrorLog) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make an object as another user";
  const std::string taken = "/dev/shm/WYNAVO" + instance;
  const std::string longer = taken + "1-2-3";
  for (const std::string& name : {taken, longer}) {
    { std::ofstream{name}; }
    ASSERT_EQ(chown(name.c_str(), 47302, 47302), 0);
    ASSERT_EQ(chmod(name.c_str(), 0600), 0);
  }
  const pid_t agent = peers->start("agent", {JUQTEST_AGENT, "fast"});
  EXPECT_TRUE(logHolds("HOZXCERR", "The channel's object " + taken + " belongs to user 47302"))
      << peers->output("agent");
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
  EXPECT_EQ(timesInLog("HOZXCERR", longer), 0);
  EXPECT_EQ(peers->output("agent").find(longer), std::string::npos) << peers->output("agent");
}

// An object of the command event another user made first keeps the agent
// from making its event: a command says so at once, naming the object and
// its owner, instead of waiting for an answer that cannot come, and writes
// no forwarding file.
TEST_F(AgentProcess, ACommandEventAnotherUserMadeIsSaidAtOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make an object as another user";
  for (const char* suffix : {"-NARG", "-LARG", "-N2ARG"}) {
    SCOPED_TRACE(suffix);
    const std::string taken = "/dev/shm/WYNAVO" + instance + suffix;
    { std::ofstream{taken}; }
    ASSERT_EQ(chown(taken.c_str(), 47303, 47303), 0);
    ASSERT_EQ(chmod(taken.c_str(), 0600), 0);
    const pid_t agent = startAgent("agent");
    EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 1);
    EXPECT_NE(peers->output("shutdown")
                  .find("juqapipe: the agent's command event " + taken +
                        " belongs to user 47303, not to this user"),
              std::string::npos)
        << peers->output("shutdown");
    EXPECT_FALSE(fs::exists(home + "/AGX/HOZARGS"));
    kill(agent, SIGTERM);
    EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
    vela_test::removeInstanceObjects(instance);
    fs::remove_all(home + "/logs");
  }
}

// A /dev/shm with no room (a small one of the test's own) leaves the agent
// no single-instance lock: the start says why and fails, not a quiet success.
TEST_F(AgentProcess, AStartWithNoRoomForItsLockSaysWhyAndFails) {
  vela_test::SmallDisk disk(64 * 1024, "/dev/shm");
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  ASSERT_TRUE(disk.fill());
  EXPECT_EQ(exitCode(run("agent", {JUQTEST_AGENT, "fast"})), 1) << peers->output("agent");
  EXPECT_NE(peers->output("agent").find("single-instance lock /dev/shm/WYNAVO" + instance +
                                        "-ALIVE cannot be made: No space left on device"),
            std::string::npos)
      << peers->output("agent");
}

TEST_F(AgentProcess, SecondStartRefusedAndShutdownEndsOnlyThatKind) {
  const std::string other = home + "/nyfadir";
  fs::create_symlink(JUQTEST_AGENT, other);
  const pid_t agent = startAgent("agent");
  const pid_t directoryAgent = startAgent("diragent", other);

  EXPECT_EQ(exitCode(run("second", {JUQTEST_AGENT, "FAST"})), 0);
  EXPECT_NE(peers->output("second").find("Another instance of the Avo is active"),
            std::string::npos);

  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  const std::string path = home + "/AGX/HOZARGS";
  EXPECT_EQ(vela_test::fileContents(path), std::string("2\n") + JUQTEST_AGENT + "\nSHUTDOWN\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((home + "/AGX").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
  EXPECT_TRUE(logHolds("HOZXCINF", "QUVO Wyn Exchange Connector Avo - Termination Complete"));
  // The other kind did not hear it.
  EXPECT_EQ(waitpid(directoryAgent, nullptr, WNOHANG), 0);
  // A command to the other kind is answered by that kind's agent.
  EXPECT_EQ(exitCode(run("dircommand", {other, "-start", "-n", "X"})), 1);
  EXPECT_TRUE(peers->output("dircommand").starts_with("nyfadir: ")) << peers->output("dircommand");
  EXPECT_EQ(exitCode(run("dirshutdown", {other, "abend"})), 0);
  EXPECT_EQ(exitCode(peers->finish(directoryAgent)), 0) << peers->output("diragent");
  EXPECT_TRUE(logHolds("HOZXSINF", "Termination Complete"));
  EXPECT_EQ(objectsLeft(), "") << "agents that end cleanly remove their named objects";
}

TEST_F(AgentProcess, FormsWithoutArguments) {
  EXPECT_EQ(exitCode(run("byhand", {JUQTEST_AGENT})), 1);
  EXPECT_NE(peers->output("byhand").find("usage: juqapipe fast"), std::string::npos)
      << peers->output("byhand");
  unsetenv("ORVANE_HOME");
  unsetenv("ORVANE_QUVO_HOME");
  EXPECT_EQ(exitCode(run("nohome", {JUQTEST_AGENT, "fast"})), 1);
  EXPECT_NE(peers->output("nohome").find("ORVANE_HOME is not set"), std::string::npos);
  EXPECT_EQ(exitCode(run("nohome2", {JUQTEST_AGENT, "SHUTDOWN"})), 1);
  // A home too long for the forwarding file's name is set all the same:
  // said as such, for a start and a command alike.
  const std::string longHome = home + "/" + std::string(520, 'h');
  setenv("ORVANE_HOME", longHome.c_str(), 1);
  for (const char* word : {"fast", "SHUTDOWN"}) {
    const std::string tag = std::string("longhome-") + word;
    EXPECT_EQ(exitCode(run(tag, {JUQTEST_AGENT, word})), 1);
    EXPECT_NE(peers->output(tag).find("The agent's install folder " + longHome +
                                      "/AGX is too long: its file HOZARGS would pass 511 bytes"),
              std::string::npos)
        << peers->output(tag);
  }
  setenv("ORVANE_HOME", home.c_str(), 1);
  setenv("ORVANE_QUVO_HOME", home.c_str(), 1);
  EXPECT_EQ(exitCode(run("longarg", {JUQTEST_AGENT, "-start", std::string(300, 'n')})), 1);
  EXPECT_NE(peers->output("longarg").find(
                "juqapipe: argument 2 has a line break or more than 253 characters"),
            std::string::npos)
      << peers->output("longarg");
  // A command forwarded while no agent runs.
  EXPECT_EQ(exitCode(run("noagent", {JUQTEST_AGENT, "SHUTDOWN"})), 1);
  EXPECT_NE(peers->output("noagent").find("juqapipe: no agent is running to take the command"),
            std::string::npos)
      << peers->output("noagent");
  EXPECT_EQ(objectsLeft(), "") << "a forwarder with no agent to tell leaves nothing behind";
}

TEST_F(AgentProcess, ServiceFormReportsReadyAndStopsOnSigterm) {
  const std::string socketPath = home + "/notify.sock";
  const int fd = notifySocket(socketPath);
  ASSERT_GE(fd, 0);
  timeval patience{120, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  setenv("NOTIFY_SOCKET", socketPath.c_str(), 1);
  const pid_t service = peers->start("service", {JUQTEST_AGENT});
  char note[64] = {};
  const ssize_t got = recv(fd, note, sizeof note - 1, 0);
  ASSERT_GT(got, 0) << peers->output("service");
  EXPECT_STREQ(note, "READY=1");
  kill(service, SIGTERM);
  EXPECT_EQ(exitCode(peers->finish(service)), 0) << peers->output("service");
  EXPECT_TRUE(logHolds("HOZXCINF", "Termination Complete"));
  close(fd);

  // The service start while a console agent runs: code 4.
  unsetenv("NOTIFY_SOCKET");
  const pid_t agent = startAgent("agent", JUQTEST_AGENT, 2);
  setenv("INVOCATION_ID", "test", 1);
  EXPECT_EQ(exitCode(run("service2", {JUQTEST_AGENT})), 4);
  unsetenv("INVOCATION_ID");
  kill(agent, SIGTERM);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
  EXPECT_EQ(objectsLeft(), "") << "an agent stopped by a signal removes its named objects";
}

// Ctrl-C, a closed terminal and kill end a console agent as SHUTDOWN does:
// status 0, its named objects gone, and the next starts at once.
class AgentStopSignal : public AgentProcess, public ::testing::WithParamInterface<int> {};

TEST_P(AgentStopSignal, EndsTheAgentCleanly) {
  for (int run = 1; run <= 2; ++run) {
    const std::string tag = "agent" + std::to_string(run);
    const pid_t agent = startAgent(tag, JUQTEST_AGENT, run);
    kill(agent, GetParam());
    EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output(tag);
    EXPECT_TRUE(logHolds("HOZXCINF", "Termination Complete", run));
    EXPECT_EQ(objectsLeft(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, AgentStopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Run only by the test below, in a process of its own: a parameterised
// test, whose name holds a slash, with an agent in its folder.
class AgentFolderCheck : public AgentProcess, public ::testing::WithParamInterface<int> {};

TEST_P(AgentFolderCheck, DISABLED_StartsAndEnds) {
  const pid_t agent = startAgent("agent");
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0);
}

INSTANTIATE_TEST_SUITE_P(Once, AgentFolderCheck, ::testing::Values(0));

// A parameterised test leaves no folder in the build tree either.
TEST(AgentProcessFolders, AParameterisedTestLeavesNoFolderBehind) {
  const vela_test::ShellResult ran =
      vela_test::runOwnTests("Once/AgentFolderCheck.DISABLED_StartsAndEnds/0");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("1 test"), std::string::npos) << ran.output;
  const std::string tests = std::string(VELA_BINARY_DIR) + "/tests/";
  EXPECT_FALSE(fs::exists(tests + "juqapipe-DISABLED_StartsAndEnds"));
  EXPECT_FALSE(fs::exists(tests + "juqapipe-DISABLED_StartsAndEnds-0"));
}

// Another process of the group removed the agent's single-instance object:
// the agent still ends on SIGTERM, as it does otherwise.
TEST_F(AgentProcess, EndsOnSigtermWithItsAliveObjectRemoved) {
  const pid_t agent = startAgent("agent");
  ASSERT_TRUE(hoz::PlatformInitialize("juqapipe", 1));
  ASSERT_EQ(osl::unlinkNamed(hoz::NamePrefix() + "-ALIVE"), 0);
  kill(agent, SIGTERM);
  bool ended = false;
  for (int i = 0; i < 4500 && !ended; ++i) {
    siginfo_t info{};
    ended = waitid(P_PID, static_cast<id_t>(agent), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == agent;
    if (!ended) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(ended) << "the agent did not end: " << peers->output("agent");
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

// A line the agent's handler could not take is refused as such, before the
// environment is looked at: no home, no instance name, no agent needed.
TEST_F(AgentProcess, BadCommandLinesAreRefusedBeforeTheEnvironment) {
  unsetenv("ORVANE_HOME");
  unsetenv("ORVANE_QUVO_HOME");
  setenv("HOZINSTANCE", "not an instance name", 1);
  const std::string usage = " (juqapipe -h shows the usage)\n";
  const struct {
    std::vector<std::string> words;
    std::string said;
  } cases[] = {
      {{"fast", "extra"}, "juqapipe: fast takes no more words, not 'extra'"},
      {{"FAST", "-start", "-n", "A"}, "juqapipe: FAST takes no more words, not '-start'"},
      {{"--bogus"}, "juqapipe: unknown option '--bogus'"},
      {{"-x"}, "juqapipe: unknown option '-x'"},
      {{"-start", "-qz", "-n", "A"}, "juqapipe: unknown option -z in '-qz'"},
      {{"-start", "-n", "A", "-\xc3\xa9"}, "juqapipe: unknown option -\xc3 in '-\xc3\xa9'"},
      {{"-start", "-n"}, "juqapipe: option -n needs a value"},
      {{"-trace", "-n", "A", "-e", "-m"}, "juqapipe: option -m needs a value"},
      {{"-trace", "-n", "A", "-e", "-m", "4294967296"},
       "juqapipe: option -m takes a number from 0 to 4294967295, not '4294967296'"},
      {{"-trace", "-n", "A", "-i", "-p", "-1"},
       "juqapipe: option -p takes a number from 0 to 4294967295, not '-1'"},
      {{"-cost", "-n", "A", "-v", "2147483648"},
       "juqapipe: option -v takes a number from -2147483648 to 2147483647, not '2147483648'"},
      {{"-cost", "-n", "A", "-v", "-99999999999999999999"},
       "juqapipe: option -v takes a number from -2147483648 to 2147483647, not "
       "'-99999999999999999999'"},
      {{"-cost", "-n", "A", "-v", "abc"},
       "juqapipe: option -v takes a number from -2147483648 to 2147483647, not 'abc'"},
      {{"-cost", "-n", "A", "-v", "12x"},
       "juqapipe: option -v takes a number from -2147483648 to 2147483647, not '12x'"},
      {{"-cost", "-n", "A", "-v", ""},
       "juqapipe: option -v takes a number from -2147483648 to 2147483647, not ''"},
      {{"-cost", "-n", "A", "-v", " 7"},
       "juqapipe: option -v takes a number from -2147483648 to 2147483647, not ' 7'"},
      {{"-trace", "-n", "A", "-i", "-p", "abc"},
       "juqapipe: option -p takes a number from 0 to 4294967295, not 'abc'"},
      {{"-trace", "-n", "A", "-i", "-p60s"},
       "juqapipe: option -p takes a number from 0 to 4294967295, not '60s'"},
      {{"-trace", "-n", "A", "-e", "-m", "-"},
       "juqapipe: option -m takes a number from 0 to 4294967295, not '-'"},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::vector<std::string> argv{JUQTEST_AGENT};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const std::string tag = "bad" + std::to_string(n++);
    EXPECT_EQ(exitCode(run(tag, argv)), 1) << c.said;
    EXPECT_EQ(peers->output(tag), c.said + usage);
  }
  // Sound lines, the limits among them, go on to the environment, which
  // refuses them.
  const std::vector<std::string> sound[] = {{"-trace", "-n", "A", "-e", "-m", "4294967295"},
                                            {"-trace", "-n", "A", "-e", "-p", "0"},
                                            {"-cost", "-n", "A", "-v", "-2147483648"},
                                            {"-cost", "-n", "A", "-v", "+2147483647"},
                                            {"-cost", "-n", "A", "-v", "007"}};
  for (const auto& words : sound) {
    std::vector<std::string> argv{JUQTEST_AGENT};
    argv.insert(argv.end(), words.begin(), words.end());
    const std::string tag = "sound" + std::to_string(n++);
    EXPECT_EQ(exitCode(run(tag, argv)), 1) << words.back();
    EXPECT_EQ(peers->output(tag), "HOZINSTANCE is refused: at most 16 letters and digits\n")
        << words.back();
  }
}

// A killed agent leaves its single-instance object behind, unheld: a
// command is not sent to it, and one it had been sent is not waited for
// to the end of the answer's time limit.
TEST_F(AgentProcess, AKilledAgentIsNoAgentToForwardTo) {
  const pid_t agent = startAgent("agent");
  ASSERT_EQ(kill(agent, SIGSTOP), 0);
  const pid_t waiting = peers->start("waiting", {JUQTEST_AGENT, "-start", "-n", "X"});
  ASSERT_TRUE(vela_test::within(60s, [&] { return fs::exists(home + "/AGX/HOZARGS"); }));
  ASSERT_EQ(kill(agent, SIGKILL), 0);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(agent), SIGKILL)) << peers->output("agent");
  EXPECT_NE(objectsLeft(), "") << "the killed agent's objects stay until the next start";
  EXPECT_EQ(exitCode(peers->finish(waiting)), 1);
  EXPECT_EQ(peers->output("waiting"), "juqapipe: the agent ended before it answered\n");
  EXPECT_EQ(exitCode(run("after", {JUQTEST_AGENT, "-start", "-n", "X"})), 1);
  EXPECT_EQ(peers->output("after"), "juqapipe: no agent is running to take the command\n");
}

// A forwarding start ends with the agent's answer in words: 0 only when
// the command was carried out.
TEST_F(AgentProcess, ForwardedCommandsSayHowTheyWent) {
  const pid_t agent = startAgent("agent");
  const struct {
    std::vector<std::string> words;
    int status;
    const char* output;
  } cases[] = {
      {{"-start", "-n", "NOSUCH"},
       1,
       "juqapipe: no element of that name is known to the agent (result 40)\n"},
      {{"-n", "NOSUCH"},
       1,
       "juqapipe: no command: -start, -stop, -cost, -avail, -unavail or -trace was expected "
       "(result 20)\n"},
      {{"-start"}, 1, "juqapipe: the command names no element (-n NAME) (result 21)\n"},
      {{"SHUTDOWN"}, 0, "juqapipe: the agent ends\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::vector<std::string> argv{JUQTEST_AGENT};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const std::string tag = "forward" + std::to_string(n++);
    EXPECT_EQ(exitCode(run(tag, argv)), c.status) << c.words[0];
    // hoz_getopt's own complaint may come first.
    const std::string said = peers->output(tag);
    EXPECT_TRUE(said.ends_with(c.output)) << said;
  }
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

// Starts that forward at the same moment take turns: each command reaches
// the agent once and each start gets its own answer.
TEST_F(AgentProcess, CommandsForwardedAtOnceAreEachCarriedOutAndAnswered) {
  const pid_t agent = startAgent("agent");
  constexpr int kStarts = 8;
  std::vector<pid_t> starts;
  for (int i = 0; i < kStarts; ++i)
    starts.push_back(peers->start("forward" + std::to_string(i),
                                  {JUQTEST_AGENT, "-start", "-n", "NOSUCH" + std::to_string(i)}));
  for (int i = 0; i < kStarts; ++i) {
    const std::string tag = "forward" + std::to_string(i);
    EXPECT_EQ(exitCode(peers->finish(starts[i])), 1) << peers->output(tag);
    EXPECT_EQ(peers->output(tag),
              "juqapipe: no element of that name is known to the agent (result 40)\n");
    EXPECT_EQ(timesInLog("HOZXCERR", "NAME_NOTFOUND NOSUCH" + std::to_string(i) + ")"), 1);
  }
  EXPECT_EQ(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"}), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

TEST_F(AgentProcess, ForgedForwardingFileRefused) {
  const pid_t agent = startAgent("agent");
  ASSERT_TRUE(hoz::PlatformInitialize("juqapipe", 1));
  const std::string path = home + "/AGX/HOZARGS";
  fs::create_directories(home + "/AGX");
  fs::permissions(home + "/AGX", fs::perms::owner_all);
  { std::ofstream(path) << "2\nprog\nSHUTDOWN\n"; }
  chmod(path.c_str(), 0644);
  // Raise the agent's forwarding event as a forwarder does.
  hoz::Notify(11, 1).raise();
  EXPECT_TRUE(logHolds("HOZXCERR", "Forwarded command refused"));
  EXPECT_EQ(waitpid(agent, nullptr, WNOHANG), 0);
  chmod(path.c_str(), 0600);
  hoz::Notify(11, 1).raise();
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

TEST_F(AgentProcess, StartsAgainAfterAKill) {
  const pid_t first = startAgent("first");
  kill(first, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(first), SIGKILL)) << peers->output("first");
  // A kill inside the start can leave the forwarding mutex made but never
  // marked ready: the next agent must still hear the forwarded SHUTDOWN.
  ASSERT_TRUE(hoz::PlatformInitialize("juqapipe", 1));
  std::ofstream("/dev/shm/" + hoz::NamePrefix() + "-LARG", std::ios::binary | std::ios::trunc)
      << std::string(64, '\0');
  const pid_t second = startAgent("second", JUQTEST_AGENT, 2);
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "shutdown"})), 0);
  EXPECT_EQ(exitCode(peers->finish(second)), 0) << peers->output("second");
}

// An instance object this version cannot use (another version's layout,
// or damaged) that no process holds is made afresh by the next agent, which
// then takes forwarded commands; a held alive lock of that kind is refused
// with its reason, and a forwarder finds no agent in it.
TEST_F(AgentProcess, AnInstanceObjectOfNoUseIsMadeAfreshUnlessHeld) {
  ASSERT_TRUE(hoz::PlatformInitialize("juqapipe", 1));
  const std::string prefix = "/dev/shm/" + hoz::NamePrefix();
  auto leaveForeign = [&](const std::string& suffix) {
    std::ofstream(prefix + suffix, std::ios::binary | std::ios::trunc) << std::string(56, '\xab');
    return chmod((prefix + suffix).c_str(), 0660) == 0;
  };
  int starts = 0;
  for (const std::string suffix : {"-ALIVE", "-NARG", "-LARG", "-N2ARG"}) {
    ASSERT_TRUE(leaveForeign(suffix));
    const pid_t agent = startAgent("agent" + suffix, JUQTEST_AGENT, ++starts);
    if (suffix == "-ALIVE")
      EXPECT_EQ(peers->output("agent" + suffix),
                "The agent's single-instance lock " + prefix +
                    "-ALIVE is not one this agent can use (another version's, or damaged); no "
                    "process holds it, so it is made afresh\n");
    else
      EXPECT_TRUE(logHolds("HOZXCERR",
                           "The agent's command event " + prefix +
                               "-NARG was of no use (another version's, or damaged): "
                               "made afresh",
                           starts - 1))
          << suffix;
    EXPECT_EQ(exitCode(run("shutdown" + suffix, {JUQTEST_AGENT, "SHUTDOWN"})), 0) << suffix;
    EXPECT_EQ(peers->output("shutdown" + suffix), "juqapipe: the agent ends\n");
    EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent" + suffix);
  }
  ASSERT_TRUE(leaveForeign("-ALIVE"));
  {
    std::ifstream holder(prefix + "-ALIVE");
    EXPECT_EQ(exitCode(run("held", {JUQTEST_AGENT, "fast"})), 1);
    EXPECT_EQ(peers->output("held"), "The agent's single-instance lock " + prefix +
                                         "-ALIVE is not one this agent can use (another "
                                         "version's, or damaged) and a process holds it; the "
                                         "agent does not start\n");
  }
  EXPECT_EQ(exitCode(run("nobody", {JUQTEST_AGENT, "SHUTDOWN"})), 1);
  EXPECT_EQ(peers->output("nobody"), "juqapipe: no agent is running to take the command\n");
}

// An alive lock whose set-up a killed process took over and never marked
// ready, unheld, is made afresh: the agent holds it, and a command
// forwarded to it finds the agent.
TEST_F(AgentProcess, AnAliveLockLeftMidSetUpIsMadeAfreshAndHeld) {
  ASSERT_TRUE(hoz::PlatformInitialize("juqapipe", 1));
  const std::string prefix = "/dev/shm/" + hoz::NamePrefix();
  std::string left(56, '\0');
  // The set-up mark of a taker, in the ready word that leads the object.
  const uint32_t takenOver = 0x4b415454u;
  std::memcpy(&left[0], &takenOver, sizeof takenOver);
  std::ofstream(prefix + "-ALIVE", std::ios::binary | std::ios::trunc) << left;
  ASSERT_EQ(chmod((prefix + "-ALIVE").c_str(), 0660), 0);
  const pid_t agent = startAgent("agent");
  EXPECT_EQ(peers->output("agent"),
            "The agent's single-instance lock " + prefix +
                "-ALIVE is not one this agent can use (another version's, or damaged); no "
                "process holds it, so it is made afresh\n");
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0) << peers->output("shutdown");
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

// The agent listens for other agents' in-flight records while it runs,
// refuses a text past its body cap, and stops listening when it ends.
TEST_F(AgentProcess, ListensForInflightRecordsWhileItRuns) {
  const std::string port = std::to_string(vela_test::freeLoopbackPort());
  setenv("HOZHTTPPORT", port.c_str(), 1);
  setenv("HOZHTTPBIND", "127.0.0.1", 1);
  const pid_t agent = startAgent("agent");
  unsetenv("HOZHTTPPORT");
  unsetenv("HOZHTTPBIND");
  const std::string url = "http://127.0.0.1:" + port + "/quvo/inflight";
  const auto status = [&](const std::string& options) {
    return vela_test::runShell("curl -s -o /dev/null -w '%{http_code}' " + options + " " + url)
        .output;
  };
  EXPECT_EQ(status(""), "405");
  // A text is taken (what it holds is the model's business); one past the
  // body cap is refused.
  EXPECT_EQ(status("--data-binary '<IF><nonsense/>'").substr(0, 1), "2");
  std::ofstream(home + "/big.xml") << std::string(70000, 'x');
  EXPECT_EQ(status("--data-binary @" + home + "/big.xml"), "413");
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
  EXPECT_EQ(status(""), "000");
}

// An agent whose framework endpoint or in-flight listener cannot start says
// so on standard error and in its error log, and ends with a failure.
TEST_F(AgentProcess, AnEndpointThatCannotStartEndsTheAgentWithAFailure) {
  const vela_test::LoopbackPort taken(true);
  ASSERT_GT(taken.port(), 0);
  const std::string takenPort = taken.text();
  const struct {
    const char* variable;
    std::string value;
    const char* said;
    const char* logged;
  } cases[] = {
      {"AGENTFW_PORT", takenPort, "the agent's endpoint did not start", "endpoint did not start"},
      {"AGENTFW_PORT", "70000", "the agent's endpoint did not start", "endpoint did not start"},
      {"AGENTFW_BIND", "nowhere", "the agent's endpoint did not start", "endpoint did not start"},
      {"HOZHTTPPORT", takenPort, "The agent did not start: HOZRC_FAILED_THREAD",
       "RetCode(10029) Detail(HOZRC_FAILED_THREAD)"},
      {"HOZHTTPPORT", "port", "The agent did not start: HOZRC_FAILED_THREAD",
       "In-flight exchange not started: HOZHTTPPORT is not a port"},
  };
  int n = 0;
  for (const auto& c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    if (std::string(c.variable) == "HOZHTTPPORT") setenv("HOZHTTPBIND", "127.0.0.1", 1);
    const std::string tag = "agent" + std::to_string(n++);
    fs::remove(home + "/logs/HOZXCERR.log");
    const int status = exitCode(run(tag, {JUQTEST_AGENT, "fast"}));
    unsetenv(c.variable);
    unsetenv("HOZHTTPBIND");
    setenv("AGENTFW_PORT", "0", 1);
    EXPECT_NE(status, 0) << c.variable << "=" << c.value;
    EXPECT_NE(peers->output(tag).find(c.said), std::string::npos) << peers->output(tag);
    EXPECT_NE(log("HOZXCERR").find(c.logged), std::string::npos) << log("HOZXCERR");
    vela_test::removeInstanceObjects(instance);
  }
  // Under a service manager: no READY, and a failure.
  const std::string socketPath = home + "/notify.sock";
  const int fd = notifySocket(socketPath);
  ASSERT_GE(fd, 0);
  setenv("NOTIFY_SOCKET", socketPath.c_str(), 1);
  setenv("AGENTFW_PORT", takenPort.c_str(), 1);
  const int status = exitCode(run("service", {JUQTEST_AGENT}));
  unsetenv("NOTIFY_SOCKET");
  setenv("AGENTFW_PORT", "0", 1);
  EXPECT_NE(status, 0) << peers->output("service");
  char note[64] = {};
  EXPECT_LT(recv(fd, note, sizeof note - 1, MSG_DONTWAIT), 1) << note;
  close(fd);
}

// With only the messaging home set, logs and the port file go under it, as
// the install folder does.
TEST_F(AgentProcess, OnlyTheMessagingHomePlacesLogsAndThePortFile) {
  unsetenv("ORVANE_QUVO_HOME");
  const pid_t agent = startAgent("agent");
  bool portFile = false;
  for (int i = 0; i < 3000 && !portFile; ++i) {
    portFile = fs::exists(home + "/run/juqapipe.port");
    if (!portFile) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(portFile);
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
}

TEST_F(AgentProcess, EnvironmentSettingsAndTheUnitTestSelector) {
  const std::string trace = home + "/trace.log";
  setenv("HOZAPMW", "14", 1);
  setenv("HOZAPUT", "LUMETRA NO", 1);
  setenv("SAQ_RAS1", "juqapipe=0x10", 1);
  setenv("SAQ_RAS1_FILE", trace.c_str(), 1);
  const pid_t agent = startAgent("agent");
  unsetenv("SAQ_RAS1");
  unsetenv("SAQ_RAS1_FILE");
  unsetenv("HOZAPMW");
  unsetenv("HOZAPUT");
  EXPECT_TRUE(logHolds("HOZXCERR", "Reason(0) RetCode(10079) Detail(HOZRC_FAILED_CONFIG)"));
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(agent)), 0) << peers->output("agent");
  const std::string notes = vela_test::fileContents(trace);
  EXPECT_NE(notes.find("Unit Test: LUMETRA NO"), std::string::npos);
  EXPECT_NE(notes.find("HOZAPMW Min Value = 15"), std::string::npos);
}

// Two agents of one home on free ports, the second under another instance
// name: it is refused while the first runs and leaves the first's port and
// token to its clients; once the first is killed, its files left behind, a
// new start takes them over.
TEST_F(AgentProcess, ASecondAgentOfTheHomeIsRefusedWhileTheFirstRuns) {
  const std::string portFile = home + "/run/juqapipe.port";
  const std::string tokenFile = home + "/run/juqapipe.token";
  const auto answers = [](const std::string& port) {
    return vela_test::runShell("curl -s -o /dev/null -w '%{http_code}' http://127.0.0.1:" + port +
                               "/tables")
               .output == "200";
  };
  const auto written = [&](const std::string& old) {
    std::string now;
    EXPECT_TRUE(vela_test::waitUntil([&] {
      now = vela_test::fileContents(tokenFile);
      return !now.empty() && now != old && !vela_test::fileContents(portFile).empty();
    }));
    return now;
  };
  const pid_t first = startAgent("first");
  const std::string token = written("");
  std::string port = vela_test::fileContents(portFile);
  port.pop_back();
  setenv("HOZINSTANCE", (instance + "B").c_str(), 1);
  const pid_t second = peers->start("second", {JUQTEST_AGENT, "fast"});
  setenv("HOZINSTANCE", instance.c_str(), 1);
  int refused = 0;
  ASSERT_TRUE(peers->finishWithin(second, 60s, refused)) << "the second agent runs";
  EXPECT_NE(exitCode(refused), 0);
  EXPECT_NE(peers->output("second").find("juqapipe already runs with the folder " + home +
                                         "/run (process " + std::to_string(first) + ", port " +
                                         port + "); this one does not start"),
            std::string::npos)
      << peers->output("second");
  EXPECT_EQ(vela_test::fileContents(portFile), port + "\n");
  EXPECT_EQ(vela_test::fileContents(tokenFile), token);
  EXPECT_TRUE(answers(port));
  // The refused start wrote none of its own lines into the first's logs.
  EXPECT_EQ(timesInLog("HOZXCINF", "Initialization Complete"), 1) << log("HOZXCINF");
  EXPECT_EQ(timesInLog("HOZXCINF", "Termination Complete"), 0) << log("HOZXCINF");
  EXPECT_EQ(timesInLog("HOZXCERR", "did not start"), 0) << log("HOZXCERR");
  EXPECT_EQ(timesInLog("juqapipe", "already runs with the folder"), 0) << log("juqapipe");
  vela_test::removeInstanceObjects(instance + "B");

  kill(first, SIGKILL);
  EXPECT_TRUE(vela_test::killedBy(peers->finish(first), SIGKILL)) << peers->output("first");
  ASSERT_TRUE(fs::exists(portFile));
  const pid_t again = startAgent("again", JUQTEST_AGENT, 2);
  written(token);
  std::string newPort = vela_test::fileContents(portFile);
  newPort.pop_back();
  EXPECT_TRUE(answers(newPort));
  EXPECT_EQ(exitCode(run("shutdown", {JUQTEST_AGENT, "SHUTDOWN"})), 0);
  EXPECT_EQ(exitCode(peers->finish(again)), 0) << peers->output("again");
  EXPECT_FALSE(fs::exists(portFile));
}

}  // namespace
