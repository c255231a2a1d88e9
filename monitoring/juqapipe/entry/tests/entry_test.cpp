// The entry code's pieces: the program-name test, the shutdown delay and
// the forwarding file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "entry/agent_entry.h"
#include "entry/forward_answer.h"
#include "entry/forward_file.h"
#include "entry/forward_turn.h"
#include "vela_test/poll_within.h"

namespace {

TEST(Entry, IsProgram) {
  struct Case {
    const char* path;
    int want;
    const char* after;
  } cases[] = {{"C:\\agents\\JUQAPIPE.EXE", 1, "C:/agents/JUQAPIPE.EXE"},
               {"/opt/bin/juqapipe_test", 1, "/opt/bin/juqapipe_test"},
               {"juqapipe", 1, "juqapipe"},
               {"/opt/bin/nyfadir", 0, "/opt/bin/nyfadir"},
               {"/opt/juqapipe/juqa", 0, "/opt/juqapipe/juqa"}};
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(juq::IsProgram(path.data(), "juqapipe"), c.want) << c.path;
    EXPECT_EQ(path, c.after);
  }
}

TEST(Entry, ShutdownDelay) {
  struct Case {
    const char* value;
    int want;
  } cases[] = {{nullptr, 30}, {"10", 30}, {"x", 30}, {"45", 45}, {"99999999999", 30}};
  for (const Case& c : cases) {
    if (c.value)
      ::setenv("HOZDELAY", c.value, 1);
    else
      ::unsetenv("HOZDELAY");
    EXPECT_EQ(juq::ShutdownDelay(), c.want) << (c.value ? c.value : "(unset)");
  }
  ::unsetenv("HOZDELAY");
}

TEST(ForwardFile, FormatAndParse) {
  std::vector<std::string> words{"/opt/bin/juqapipe", "SHUTDOWN"};
  std::vector<char*> argv{words[0].data(), words[1].data()};
  std::string text, why;
  ASSERT_TRUE(juq::FormatForwardText(2, argv.data(), &text, &why));
  EXPECT_EQ(text, "2\n/opt/bin/juqapipe\nSHUTDOWN\n");
  std::vector<std::string> args;
  ASSERT_TRUE(juq::ParseForwardText(text, &args, &why));
  EXPECT_EQ(args, words);

  std::string broken = "a\nb";
  std::string longArg(254, 'x');
  for (std::string* bad : {&broken, &longArg}) {
    char* one[] = {words[0].data(), bad->data()};
    EXPECT_FALSE(juq::FormatForwardText(2, one, &text, &why));
  }
  std::string fits(253, 'y');
  char* edge[] = {words[0].data(), fits.data()};
  EXPECT_TRUE(juq::FormatForwardText(2, edge, &text, &why));

  // A program run from a folder too deep for a word goes by its name; one
  // that fits keeps its path.
  struct Program {
    std::string path;
    const char* forwarded;
  };
  const Program programs[] = {
      {"/" + std::string(300, 'd') + "/bin/juqapipe", "2\njuqapipe\nSHUTDOWN\n"},
      {"/" + std::string(240, 'd') + "/juqapipe", nullptr},
      {std::string(300, 'j'), ""},
  };
  for (const Program& p : programs) {
    std::string path = p.path;
    char* line[] = {path.data(), words[1].data()};
    const std::string kept = "2\n" + p.path + "\nSHUTDOWN\n";
    const std::string expected = p.forwarded ? p.forwarded : kept;
    text.clear();
    EXPECT_EQ(juq::FormatForwardText(2, line, &text, &why), !expected.empty()) << p.path.size();
    EXPECT_EQ(text, expected) << p.path.size();
  }
}

TEST(ForwardFile, ParseRefusesForgedTexts) {
  struct Case {
    std::string text;
    bool ok;
    size_t count;
  } cases[] = {
      {"2\r\nprog\r\nSHUTDOWN\r\n", true, 2},
      {"2\nprog\nSHUTDOWN", true, 2},
      {"", false, 0},
      {"x\nprog\n", false, 0},
      {"-1\nprog\n", false, 0},
      {"0\n", false, 0},
      {"257\n", false, 0},
      {"3\nprog\nSHUTDOWN\n", false, 0},
      {"1\nprog\nextra\n", false, 0},
      {"2\nprog\n" + std::string(254, 'z') + "\n", false, 0},
      {"2\nprog\n" + std::string(253, 'z') + "\n", true, 2},
      {std::string("1\npr\0g\n", 8), false, 0},
      {"12345678901234567890\nprog\n", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    std::string why;
    EXPECT_EQ(juq::ParseForwardText(c.text, &args, &why), c.ok) << c.text.substr(0, 20);
    EXPECT_EQ(args.size(), c.count);
  }
}

// An empty folder of this test process's own under the temporary folder.
std::filesystem::path freshHome(const std::string& prefix) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  return home;
}

TEST(ForwardFile, OwnerOnlyFileAndFolder) {
  const std::filesystem::path home = freshHome("juq-forward-");
  const std::string path = (home / "AGX" / "HOZARGS").string();
  std::string why;
  ASSERT_TRUE(juq::WriteForwardFile(path, "2\nprog\nSHUTDOWN\n", &why)) << why;
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::vector<std::string> args;
  ASSERT_TRUE(juq::ReadForwardFile(path, 0, &args, &why)) << why;
  EXPECT_EQ(args.size(), 2u);
  // Stale: written before the agent started.
  EXPECT_FALSE(juq::ReadForwardFile(path, info.st_mtime + 1, &args, &why));
  ::chmod(path.c_str(), 0644);
  EXPECT_FALSE(juq::ReadForwardFile(path, 0, &args, &why));
  EXPECT_NE(why.find("mode 0600"), std::string::npos);
  ::chmod(path.c_str(), 0600);
  ::chmod((home / "AGX").c_str(), 0755);
  EXPECT_FALSE(juq::ReadForwardFile(path, 0, &args, &why));
  EXPECT_FALSE(juq::WriteForwardFile(path, "1\nprog\n", &why));
  std::filesystem::remove_all(home);
}

// A forwarding file named without a folder lies in the current folder:
// neither the turn nor the write makes a folder of the file's own name.
TEST(ForwardFile, ANameWithoutAFolderLiesInTheCurrentFolder) {
  const std::filesystem::path home = freshHome("juq-forward-here-");
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(home);
  {
    juq::ForwardTurn turn("HOZARGS", std::chrono::milliseconds(1000));
    EXPECT_TRUE(turn.taken()) << turn.why();
    std::string why;
    EXPECT_TRUE(juq::WriteForwardFile("HOZARGS", "1\nprog\n", &why)) << why;
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_regular_file(home / "HOZARGS.lock"));
  EXPECT_TRUE(std::filesystem::is_regular_file(home / "HOZARGS"));
  std::filesystem::remove_all(home);
}

// The agent of the answer test: it answers, then its single-instance
// object is gone, both between two looks of the waiting forwarder.
std::string answerFile;
juq::FileIdentity askedQuestion;
bool answersAndEnds() {
  std::string why;
  juq::WriteForwardFile(answerFile, juq::FormatForwardAnswer({askedQuestion, 0, "shutting down"}),
                        &why);
  return false;
}
bool endsUnanswered() { return false; }

TEST(ForwardAnswer, AnAnswerWrittenAsTheAgentEndsIsTaken) {
  const std::filesystem::path home = freshHome("juq-answer-");
  answerFile = (home / "AGX" / "HOZANSWR").string();
  askedQuestion = juq::FileIdentity{7, 1700000000, 5};
  juq::ForwardAnswer answer;
  EXPECT_EQ(juq::WaitForAnswer(answerFile, askedQuestion, std::chrono::seconds(5), answersAndEnds,
                               &answer),
            juq::AnswerWait::kAnswered);
  EXPECT_EQ(answer.text, "shutting down");
  // An answer to another question is none.
  askedQuestion.inode = 8;
  EXPECT_EQ(juq::WaitForAnswer(answerFile, askedQuestion, std::chrono::seconds(5), endsUnanswered,
                               &answer),
            juq::AnswerWait::kAgentGone);
  std::filesystem::remove_all(home);
}

// The agent of the wait tests: it lives, and counts how often the
// forwarder asks whether it does.
std::atomic<int> livesAsked{0};
bool livesAndCounts() {
  ++livesAsked;
  return true;
}

TEST(ForwardAnswer, TheWaitSleepsUntilTheAnswerComes) {
  const std::filesystem::path home = freshHome("juq-answer-wait-");
  const std::string forwardFile = (home / "AGX" / "HOZARGS").string();
  std::string why;
  ASSERT_TRUE(juq::WriteForwardFile(forwardFile, "2\nprog\n-status\n", &why)) << why;
  answerFile = (home / "AGX" / "HOZANSWR").string();
  askedQuestion = juq::FileIdentity{9, 1700000000, 7};
  juq::ForwardAnswer answer;
  // No answer in two seconds: the agent is asked about a few times, not at
  // every look of a poll.
  livesAsked = 0;
  EXPECT_EQ(juq::WaitForAnswer(answerFile, askedQuestion, std::chrono::seconds(2), livesAndCounts,
                               &answer),
            juq::AnswerWait::kTimedOut);
  EXPECT_GE(livesAsked.load(), 1);
  EXPECT_LE(livesAsked.load(), 6);
  // An answer written while the forwarder sleeps ends the wait.
  livesAsked = 0;
  std::thread agent([] {
    if (vela_test::within(std::chrono::seconds(30), [] { return livesAsked.load() > 0; })) {
      std::string failure;
      juq::WriteForwardFile(answerFile, juq::FormatForwardAnswer({askedQuestion, 0, "status"}),
                            &failure);
    }
  });
  EXPECT_EQ(juq::WaitForAnswer(answerFile, askedQuestion, std::chrono::seconds(30), livesAndCounts,
                               &answer),
            juq::AnswerWait::kAnswered);
  agent.join();
  EXPECT_EQ(answer.text, "status");
  std::filesystem::remove_all(home);
}

}  // namespace
