// The traffic client as a process against the sample server, both over the
// embedded queue manager, the directory exit reading the sample LDIF file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "test_directory.h"
#include "vela_test/peer_processes.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// No get profile: the sample's DEMOGET overrides every receive option,
// the client's any-theme and allocation bits among them.
const std::vector<std::string> kNames{"DEMOCLIENT", "DEMOSERVICE", "DEMOPUT"};

class TrafficProcess : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::string(TEST_FOLDER) + "/" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(sample_test::prepareSampleRun(SAMPLE_LDIF, folder_));
    peers_ = std::make_unique<vela_test::PeerProcesses>(folder_);
  }

  void startServer() {
    server_ = peers_->start("server", {SAMPLE_SERVER, "-t", "1"});
    ASSERT_TRUE(peers_->waitForOutput(server_, "server", "ready", 120s))
        << peers_->output("server");
  }

  // Runs the client to its end: its exit status and output.
  int client(std::vector<std::string> options, bool names = true) {
    options.insert(options.begin(), HOZCLNT);
    if (names) options.insert(options.end(), kNames.begin(), kNames.end());
    return sample_test::runToEnd(*peers_, "client", options, &output_);
  }

  // Runs the client with a time-out far beyond the run: it must end by
  // itself, with its summary and status 0.
  void endsOnItsOwn(std::vector<std::string> options) {
    options.insert(options.begin(), HOZCLNT);
    options.insert(options.end(), kNames.begin(), kNames.end());
    const pid_t pid = peers_->start("client", options);
    ASSERT_TRUE(peers_->waitForOutput(pid, "client", "Transaction Rate = ", 60s))
        << peers_->output("client");
    const int status = peers_->finish(pid);
    output_ = peers_->output("client");
    ASSERT_TRUE(WIFEXITED(status)) << output_;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output_;
  }

  std::string folder_;
  std::unique_ptr<vela_test::PeerProcesses> peers_;
  pid_t server_ = 0;
  std::string output_;
};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(TrafficProcess, OptionRefusalsEndBeforeAnyConnection) {
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* text;
  };
  const Case cases[] = {
      {{"-s", "100"}, 2, "Minimum Data size is 256\n"},
      {{"-s", "2147483647"}, 2, "hozclnt: a message size of -s is at most 1073741824 bytes\n"},
      {{"-h"}, 0, "Usage:\n    hozclnt [-a] [-q]"},
      {{"--bogus"}, 2, "hozclnt: unknown option '--bogus'\nUsage:\n"},
      {{"-d", "x"}, 0, "Data type must be transactions, datagrams, or mixed\nUsage:\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client(c.options, false), c.status) << c.options[0];
    EXPECT_NE(output_.find(c.text), std::string::npos) << output_;
    EXPECT_EQ(output_.find("Opening Client"), std::string::npos) << output_;
  }
}

TEST_F(TrafficProcess, ThreeRequestsAreAnsweredAndTimed) {
  startServer();
  ASSERT_EQ(client({"-c", "3", "-i", "0", "-t", "2"}), 0) << output_;
  EXPECT_NE(
      output_.find("Client Element DEMOCLIENT\nService Element DEMOSERVICE\nOpening Client\n"),
      std::string::npos)
      << output_;
  EXPECT_NE(output_.find("Transactions = 3, Datagrams = 0, Total = 3\n"), std::string::npos)
      << output_;
  EXPECT_EQ(count(output_, "Got Response length 256: 1: "), 1) << output_;
  EXPECT_EQ(count(output_, "Elapsed time = "), 3) << output_;
  EXPECT_TRUE(std::regex_search(
      output_, std::regex("Transaction service time \\(ms\\) min/avg/max = [0-9]+/[0-9]+/[0-9]+ "
                          "for 3 responses\n")))
      << output_;
  EXPECT_NE(output_.find("Sent Data size (bytes) min/avg/max/total = 256/256/256/768\n"),
            std::string::npos)
      << output_;
}

// The time-out bounds only answers still missing: once the last request's
// answer is in, the run ends long before a time-out of an hour would.
TEST_F(TrafficProcess, RunEndsWhenTheLastAnswerIsIn) {
  startServer();
  endsOnItsOwn({"-c", "4", "-i", "0", "-t", "3600", "-q"});
  EXPECT_NE(output_.find("Transactions = 4, Datagrams = 0, Total = 4\n"), std::string::npos)
      << output_;
  EXPECT_NE(output_.find("for 4 responses\n"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("Failed to receive response"), std::string::npos) << output_;
}

// A notification ahead of each answer is shown but is not the answer: the
// run waits for the answers themselves before it ends.
TEST_F(TrafficProcess, NotificationsDoNotCountAsAnswers) {
  server_ = peers_->start("server", {NOTIFYING_SERVER, "server", "0", "notify"});
  ASSERT_TRUE(peers_->waitForOutput(server_, "server", "ready", 120s)) << peers_->output("server");
  endsOnItsOwn({"-c", "3", "-i", "0", "-t", "3600"});
  EXPECT_EQ(count(output_, "Got Response (notify) length "), 3) << output_;
  EXPECT_EQ(count(output_, "Got Response length "), 3) << output_;
  kill(server_, SIGTERM);
  const int served = peers_->finish(server_);
  EXPECT_TRUE(WIFEXITED(served) && WEXITSTATUS(served) == 0) << peers_->output("server");
}

// A datagram wants no answer: the server takes each one once, answers
// none, and nothing comes back to its queue.
TEST_F(TrafficProcess, DatagramsAreTakenOnceAndNeverAnswered) {
  server_ = peers_->start("server", {SAMPLE_SERVER, "-t", "1", "-n", "5"});
  ASSERT_TRUE(peers_->waitForOutput(server_, "server", "ready", 120s)) << peers_->output("server");
  ASSERT_EQ(client({"-d", "d", "-c", "5", "-i", "0", "-q"}), 0) << output_;
  EXPECT_NE(output_.find("Transactions = 0, Datagrams = 5, Total = 5\n"), std::string::npos)
      << output_;
  const int status = peers_->finish(server_);
  const std::string served = peers_->output("server");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << served;
  EXPECT_NE(served.find("served 5\nfailed 0\n"), std::string::npos) << served;
  EXPECT_EQ(served.find("backed out"), std::string::npos) << served;
}

// Between two datagrams the client sleeps through the interval without
// waking, and an interrupt still ends the sleep at once: a look at the
// count once a second woke it three times in the span measured.
TEST_F(TrafficProcess, TheWaitBetweenDatagramsSleepsUntilInterrupted) {
  server_ = peers_->start("server", {SAMPLE_SERVER, "-t", "1"});
  ASSERT_TRUE(peers_->waitForOutput(server_, "server", "ready", 120s)) << peers_->output("server");
  const pid_t pid = peers_->start("client", {HOZCLNT, "-d", "d", "-c", "3", "-i", "600", "-t",
                                             "600", "DEMOCLIENT", "DEMOSERVICE"});
  ASSERT_TRUE(peers_->waitForOutput(pid, "client", "Waiting until next interval", 120s))
      << peers_->output("client");
  ASSERT_TRUE(vela_test::waitUntil([&] { return vela_test::threadSleeps(pid, pid); }));
  const int64_t before = vela_test::threadWakeups(pid, pid);
  std::this_thread::sleep_for(3500ms);
  const int64_t after = vela_test::threadWakeups(pid, pid);
  kill(pid, SIGINT);
  ASSERT_TRUE(peers_->waitForOutput(pid, "client", "Transaction Rate = ", 60s))
      << peers_->output("client");
  const int status = peers_->finish(pid);
  output_ = peers_->output("client");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output_;
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 1) << "the client woke while it waited for its next datagram";
}

TEST_F(TrafficProcess, NoMessagesGiveTheEmptySummary) {
  startServer();
  ASSERT_EQ(client({"-c", "0"}), 0) << output_;
  EXPECT_NE(output_.find("Transactions = 0, Datagrams = 0, Total = 0\n"), std::string::npos);
  EXPECT_NE(output_.find("Sent Data size (bytes) min/avg/max/total = 999999/0/0/0\n"),
            std::string::npos)
      << output_;
  EXPECT_EQ(output_.find("service time"), std::string::npos) << output_;
}

// Every size of the given message lines: the numbers after "msg length".
std::vector<int> sentSizes(const std::string& output) {
  std::vector<int> sizes;
  const std::regex line("Put Transaction [0-9]+, msg length ([0-9]+): ");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
       it != std::sregex_iterator(); ++it)
    sizes.push_back(std::stoi((*it)[1]));
  return sizes;
}

TEST_F(TrafficProcess, RandomSizesStayInTheirRange) {
  startServer();
  ASSERT_EQ(client({"-s", "256-1000", "-c", "20", "-i", "0", "-t", "2"}), 0) << output_;
  const std::vector<int> sizes = sentSizes(output_);
  ASSERT_EQ(sizes.size(), 20u) << output_;
  for (int size : sizes) {
    EXPECT_GE(size, 256);
    EXPECT_LE(size, 1000);
  }
  EXPECT_NE(output_.find("for 20 responses"), std::string::npos) << output_;
}

TEST_F(TrafficProcess, SizeRampSendsTwoOfEachSize) {
  startServer();
  ASSERT_EQ(client({"-s", "300-600:100:2", "-i", "0"}), 0) << output_;
  EXPECT_EQ(sentSizes(output_), (std::vector<int>{300, 300, 400, 400, 500, 500, 600, 600}));
  for (int size : {300, 400, 500, 600})
    EXPECT_NE(output_.find("Sent 2 Messages at size " + std::to_string(size) + " Bytes\n"),
              std::string::npos)
        << output_;
  EXPECT_NE(output_.find("Total = 8\n"), std::string::npos) << output_;
}

TEST_F(TrafficProcess, SetsOfFourShareTheirThemes) {
  startServer();
  ASSERT_EQ(client({"-c", "10:4", "-i", "0", "-t", "3"}), 0) << output_;
  EXPECT_NE(output_.find("Put Transaction 1, msg length 256: [1: "), std::string::npos);
  EXPECT_NE(output_.find(": 1 of 4: Test message"), std::string::npos) << output_;
  EXPECT_NE(output_.find(": 2 of 4: Test message"), std::string::npos) << output_;
  EXPECT_NE(output_.find("Transactions = 10, Datagrams = 0, Total = 10\n"), std::string::npos)
      << output_;
  EXPECT_NE(output_.find("for 10 responses"), std::string::npos) << output_;
}

// Ctrl-C, a service manager's stop and a closed terminal end the run with
// its summary.
class TrafficStop : public TrafficProcess, public ::testing::WithParamInterface<int> {};

TEST_P(TrafficStop, EndsWithTheSummary) {
  startServer();
  const pid_t pid = peers_->start("client", {HOZCLNT, "-i", "0.2", "DEMOCLIENT", "DEMOSERVICE"});
  ASSERT_TRUE(peers_->waitForOutput(pid, "client", "Elapsed time = ", 120s))
      << peers_->output("client");
  kill(pid, GetParam());
  const int status = peers_->finish(pid);
  output_ = peers_->output("client");
  ASSERT_TRUE(WIFEXITED(status)) << output_;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output_;
  EXPECT_NE(output_.find("Interrupt received\n"), std::string::npos) << output_;
  EXPECT_NE(output_.find("\nTransactions = "), std::string::npos) << output_;
}

INSTANTIATE_TEST_SUITE_P(Signals, TrafficStop, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A run until Ctrl-C whose reader went away (`| head -1` with SIGPIPE
// ignored) ends, and says by its status that its output was lost.
TEST_F(TrafficProcess, ARunWhoseReaderIsGoneEnds) {
  startServer();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_IGN);
    dup2(ends[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(ends[0]);
    close(ends[1]);
    std::vector<std::string> argv{HOZCLNT, "-c", "-1", "-i", "0.2"};
    argv.insert(argv.end(), kNames.begin(), kNames.end());
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(ends[1]);
  std::string first;
  for (char c = 0; first.find('\n') == std::string::npos && read(ends[0], &c, 1) == 1;) first += c;
  close(ends[0]);
  ASSERT_FALSE(first.empty());
  int status = 0;
  bool ended = false;
  for (auto until = std::chrono::steady_clock::now() + 60s;
       !ended && std::chrono::steady_clock::now() < until;) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(20ms);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "the run went on writing to nobody";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A message the process cannot make room for ends the run as a failure
// that says so, not as an abort; the allocator is told to refuse rather
// than to report.
TEST_F(TrafficProcess, AMessageWithNoRoomIsAFailureThatSaysSo) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the allocator's bound is set through the address sanitizer";
#else
  const char* before = std::getenv("ASAN_OPTIONS");
  const std::string kept = before ? before : "";
  setenv("ASAN_OPTIONS", (kept + ":allocator_may_return_null=1:max_allocation_size_mb=64").c_str(),
         1);
  const int status = client({"-c", "1", "-i", "0", "-t", "1", "-s", "134217728"});
  setenv("ASAN_OPTIONS", kept.c_str(), 1);
  EXPECT_EQ(status, 1) << output_;
  EXPECT_NE(output_.find("hozclnt: no memory for a message of 134217728 bytes\n"),
            std::string::npos)
      << output_;
  EXPECT_EQ(output_.find("ERROR: AddressSanitizer"), std::string::npos) << output_;
#endif
}

TEST_F(TrafficProcess, UnknownServiceIsAnApiFailure) {
  startServer();
  EXPECT_EQ(client({"-c", "1", "-i", "0", "-t", "1", "DEMOCLIENT", "NOSUCHSERVICE"}, false), 1)
      << output_;
  EXPECT_NE(output_.find("PutRequest: \n\nPrimary Result: "), std::string::npos) << output_;
}

}  // namespace
