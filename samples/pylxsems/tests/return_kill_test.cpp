// The console killed at random points of RETURN, between the browse of an
// exception message and its removal: afterwards the message is either
// still on the exception queue and unanswered, or answered once and gone.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ems_form.h"
#include "exception_messages.h"
#include "test_directory.h"
#include "vela_test/peer_processes.h"
#include "vela_test/registered_com_server.h"

namespace pylxsems {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kRounds = 16;
constexpr seconds kPatience{30};

// The verbose line after which a kill falls, and the most it waits past
// it. The first poll comes a second after RETURN starts.
struct KillPoint {
  const char* after;
  int spreadMillis;
};
constexpr KillPoint kKillPoints[] = {
    {"Vela Exception Message Return", 1300},
    {"Message received. Processing ...", 40},
    {"Rebuilding the theme ...", 40},
    {"Returning message to the application", 25},
};

class ReturnKillTest : public vela_test::RegisteredComServer {
 protected:
  ReturnKillTest() : RegisteredComServer("pylx") {}
  void SetUp() override {
    RegisteredComServer::SetUp();
    folder = std::string(TEST_FOLDER) + "/" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(sample_test::prepareSampleRun(SAMPLE_LDIF, folder));
    ASSERT_EQ(mkfifo((folder + "/events").c_str(), 0600), 0);
  }

  // The exception messages on the queue, as DISPLAY shows them.
  size_t onTheQueue() {
    lines.clear();
    form.SelectAction(kDisplay);
    form.Start();
    size_t count = 0;
    for (const std::string& line : lines)
      count += line == "Message received. Processing ..." ? 1 : 0;
    return count;
  }

  // The console reading its events from the pipe `events`, told to run
  // RETURN; the pipe's write end in `*events`.
  pid_t startReturnConsole(vela_test::PeerProcesses& peers, const std::string& tag, int* events) {
    const std::string fifo = folder + "/events";
    const pid_t pid =
        peers.start(tag, {"/bin/sh", "-c", "exec " + std::string(PYLXSEMS) + " < " + fifo});
    *events = open(fifo.c_str(), O_WRONLY);
    const std::string commands = "action RETURN\nstart\n";
    EXPECT_EQ(write(*events, commands.data(), commands.size()),
              static_cast<ssize_t>(commands.size()));
    return pid;
  }

  std::string folder;
  std::vector<std::string> lines;
  EmsForm form{[this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(ReturnKillTest, AKilledReturnNeitherLosesNorDoublesTheMessage) {
  HPYL client = sample_test::openClient();
  std::string id = sample_test::sendFailedGet(client, 4);
  const unsigned seed = static_cast<unsigned>(getpid());
  std::mt19937 random(seed);
  vela_test::PeerProcesses peers(folder);
  int answered = 0;
  for (int round = 0; round < kRounds; ++round) {
    const KillPoint& point = kKillPoints[round % std::size(kKillPoints)];
    const std::string tag = "console" + std::to_string(round);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) +
                 ", after \"" + point.after + "\"");
    int events = -1;
    const pid_t console = startReturnConsole(peers, tag, &events);
    ASSERT_GE(events, 0);
    ASSERT_TRUE(peers.waitForOutput(console, tag, point.after, kPatience)) << peers.output(tag);
    std::this_thread::sleep_for(
        milliseconds(std::uniform_int_distribution<int>(0, point.spreadMillis)(random)));
    kill(console, SIGKILL);
    peers.finish(console);
    close(events);
    EXPECT_EQ(peers.output(tag).find("ERROR:"), std::string::npos) << peers.output(tag);

    const size_t left = onTheQueue();
    std::vector<sample_test::ThemeView> answers;
    sample_test::ThemeView view;
    while (sample_test::nextResponse(client, &view, false)) answers.push_back(view);
    if (left == 1) {
      EXPECT_TRUE(answers.empty()) << "answered and still on the queue\n" << peers.output(tag);
      continue;
    }
    ASSERT_EQ(left, 0u) << form.Output();
    ASSERT_EQ(answers.size(), 1u) << "taken without its answer\n" << peers.output(tag);
    EXPECT_EQ(answers[0].id, id);
    EXPECT_EQ(answers[0].retries, 5);
    ++answered;
    id = sample_test::sendFailedGet(client, 4);
  }
  // Whatever the kills left behind, the message still goes back, once.
  lines.clear();
  form.SelectAction(kReturn);
  form.Start();
  form.Tick();
  EXPECT_TRUE(form.State().timerEnabled) << form.Output();
  form.Stop();
  sample_test::ThemeView view;
  const auto reply = sample_test::nextResponse(client, &view, false);
  ASSERT_TRUE(reply) << form.Output();
  EXPECT_EQ(*reply, std::string("MESSAGE-MODIFIED-BY-EMS", 23));
  EXPECT_EQ(view.id, id);
  EXPECT_FALSE(sample_test::nextResponse(client, &view, false));
  EXPECT_EQ(onTheQueue(), 0u) << form.Output();
  RecordProperty("answered_before_the_kill", answered);
  pylTerminate(&client);
}

}  // namespace
}  // namespace pylxsems
