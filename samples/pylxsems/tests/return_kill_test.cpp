// The console killed at random points of RETURN, between the browse of an
// exception message and its removal: afterwards the message is either
// still on the exception queue and unanswered, or answered once and gone.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ems_form_fixture.h"
#include "exception_messages.h"
#include "vela_test/peer_processes.h"

namespace pylxsems {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kRounds = 20;
constexpr seconds kPatience{30};

// The verbose line after which a kill falls, and the most it waits past
// it. The first poll comes a second after RETURN starts; the answer, the
// take and their commit follow the last line within some 10 ms, so most
// kills fall there.
struct KillPoint {
  const char* after;
  int spreadMicros;
};
constexpr KillPoint kKillPoints[] = {
    {"Vela Exception Message Return", 1100000},
    {"Returning message to the application", 12000},
    {"Message received. Processing ...", 10000},
    {"Returning message to the application", 12000},
    {"Returning message to the application", 12000},
};

// The console's standard output, read from a pipe as it comes so that a
// kill can follow a line closely.
class ConsoleOutput {
 public:
  explicit ConsoleOutput(int fd) : fd_(fd) {}
  ~ConsoleOutput() { close(fd_); }
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;
  // false when the console ended or `patience` passed before `part` came.
  bool waitFor(const std::string& part, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (text_.find(part) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return false;
      text_.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }
  // Once the console is gone: what it wrote last.
  void readToEnd() {
    char buffer[4096];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
      text_.append(buffer, static_cast<size_t>(got));
  }
  const std::string& text() const { return text_; }

 private:
  int fd_;
  std::string text_;
};

class ReturnKillTest : public EmsFormTest {
 protected:
  void SetUp() override {
    EmsFormTest::SetUp();
    ASSERT_EQ(mkfifo((folder + "/events").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder + "/output").c_str(), 0600), 0);
  }

  // The console reading its events from the pipe `events` and writing to
  // the pipe `output`, told to run RETURN; the events' write end in
  // `*events`, the output's read end in `*output`.
  pid_t startReturnConsole(vela_test::PeerProcesses& peers, const std::string& tag, int* events,
                           int* output) {
    const std::string in = folder + "/events", out = folder + "/output";
    const pid_t pid = peers.start(
        tag, {"/bin/sh", "-c", "exec " + std::string(PYLXSEMS) + " < " + in + " > " + out});
    *events = open(in.c_str(), O_WRONLY);
    *output = open(out.c_str(), O_RDONLY);
    const std::string commands = "action RETURN\nstart\n";
    EXPECT_EQ(write(*events, commands.data(), commands.size()),
              static_cast<ssize_t>(commands.size()));
    return pid;
  }
};

TEST_F(ReturnKillTest, AKilledReturnNeitherLosesNorDoublesTheMessage) {
  HPYL client = sample_test::openClient();
  std::string id = sample_test::sendFailedGet(client, 4);
  const unsigned start = static_cast<unsigned>(getpid());
  std::mt19937 random(start);
  vela_test::PeerProcesses peers(folder);
  int answered = 0;
  for (int round = 0; round < kRounds; ++round) {
    const KillPoint& point = kKillPoints[round % std::size(kKillPoints)];
    const std::string tag = "console" + std::to_string(round);
    SCOPED_TRACE("random start " + std::to_string(start) + ", round " + std::to_string(round) +
                 ", after \"" + point.after + "\"");
    int events = -1, outputFd = -1;
    const pid_t console = startReturnConsole(peers, tag, &events, &outputFd);
    ASSERT_GE(events, 0);
    ASSERT_GE(outputFd, 0);
    ConsoleOutput output(outputFd);
    ASSERT_TRUE(output.waitFor(point.after, kPatience)) << output.text() << peers.output(tag);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int>(0, point.spreadMicros)(random)));
    kill(console, SIGKILL);
    peers.finish(console);
    close(events);
    output.readToEnd();
    EXPECT_EQ(output.text().find("ERROR:"), std::string::npos) << output.text();

    const size_t left = displayed();
    std::vector<sample_test::ThemeView> answers;
    sample_test::ThemeView view;
    while (sample_test::nextResponse(client, &view, false)) answers.push_back(view);
    if (left == 1) {
      EXPECT_TRUE(answers.empty()) << "answered and still on the queue\n" << output.text();
      continue;
    }
    ASSERT_EQ(left, 0u) << form.Output();
    ASSERT_EQ(answers.size(), 1u) << "taken without its answer\n" << output.text();
    EXPECT_EQ(answers[0].id, id);
    EXPECT_EQ(answers[0].retries, 5);
    ++answered;
    id = sample_test::sendFailedGet(client, 4);
  }
  // Whatever the kills left behind, the message still goes back, once.
  startReturn();
  form.Tick();
  EXPECT_TRUE(form.State().timerEnabled) << form.Output();
  form.Stop();
  sample_test::ThemeView view;
  const auto reply = sample_test::nextResponse(client, &view, false);
  ASSERT_TRUE(reply) << form.Output();
  EXPECT_EQ(*reply, std::string("MESSAGE-MODIFIED-BY-EMS", 23));
  EXPECT_EQ(view.id, id);
  EXPECT_FALSE(sample_test::nextResponse(client, &view, false));
  EXPECT_EQ(displayed(), 0u) << form.Output();
  RecordProperty("answered_before_the_kill", answered);
  pylTerminate(&client);
}

}  // namespace
}  // namespace pylxsems
