// The exception-message server as a process over the embedded queue
// manager, the directory exit reading the sample configuration.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ems_theme.h"
#include "exception_messages.h"
#include "pyl/pyl.h"
#include "test_directory.h"
#include "vela_test/peer_processes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class EmsProcess : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = TEST_FOLDER "/";
    folder_ += testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(sample_test::prepareSampleRun(SAMPLE_LDIF, folder_));
    peers_ = std::make_unique<vela_test::PeerProcesses>(folder_);
  }

  // Runs the server to its end: its exit status; its output in output_.
  int ems(std::vector<std::string> options) {
    options.insert(options.begin(), PYLEMS);
    return sample_test::runToEnd(*peers_, "ems", options, &output_);
  }

  bool queueEmpties();

  std::string folder_;
  std::unique_ptr<vela_test::PeerProcesses> peers_;
  std::string output_;
};

using namespace sample_test;

TEST_F(EmsProcess, ExceptionMessageIsReportedAndStays) {
  sendException(9);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(ems({"-v"}), 0) << output_;
    for (const char* part :
         {"\nMessage received.  Processing.\n Wyn Exception Message Display ",
          "\n   Application Type .............: [Client]",
          "\n   Application Name .............: [DEMOCLIENT]",
          "\n   TimeStamp : [1970/01/01 00:00:00.000]", "\n   Operation : [pylTerminate]",
          "\n\nUser Data:-\n |0000| 55 53 45 52 ", "| order %s 17      | \n",
          "\nNo more EMS messages\nEMS Server ending\n\n"})
      EXPECT_NE(output_.find(part), std::string::npos) << part << "\n" << output_;
  }
}

// Runs the DISPLAY action until the queue shows no message: false when
// it still holds one after a minute.
bool EmsProcess::queueEmpties() {
  for (const auto deadline = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < deadline;) {
    if (ems({"-v"}) != 0) return false;
    if (output_.find("Message received") == std::string::npos) return true;
  }
  return false;
}

TEST_F(EmsProcess, ReturnCommitsWhatItCannotRoute) {
  sendException(9);
  const pid_t pid = peers_->start("return", {PYLEMS, "-a", "r"});
  // The call type is neither a put nor a get: answered on no theme, which
  // fails, and committed all the same.
  ASSERT_TRUE(peers_->waitForOutput(pid, "return", "Failed to return modified message", 60s))
      << peers_->output("return");
  EXPECT_TRUE(queueEmpties()) << output_;
  kill(pid, SIGTERM);
  peers_->finish(pid);
}

// A request's get failed, retried four times: the exception goes back to
// the client on a theme that keeps the request's id, with the fixed reply.
TEST_F(EmsProcess, FailedGetGoesBackToTheFailingElement) {
  HPYL client = openClient();
  const std::string id = sendFailedGet(client, 4);
  // The theme the server makes of the exception carries the sender's count.
  ASSERT_EQ(ems({"-v"}), 0) << output_;
  EXPECT_NE(output_.find("\n Retry Count 4\n"), std::string::npos) << output_;
  const pid_t pid = peers_->start("return", {PYLEMS, "-a", "r"});
  ThemeView replyTheme;
  const auto reply = nextResponse(client, &replyTheme);
  kill(pid, SIGTERM);
  peers_->finish(pid);
  ASSERT_TRUE(reply) << peers_->output("return");
  // Exactly the 23 bytes of the fixed text.
  EXPECT_EQ(*reply, std::string("MESSAGE-MODIFIED-BY-EMS", 23));
  EXPECT_EQ(replyTheme.id, id);
  // The return counts one more retry, and the receiving theme holds it: a
  // further failure there reaches the limit.
  EXPECT_EQ(replyTheme.retries, 5);
  pylTerminate(&client);
}

// Retried as often as the limit allows: the exception is taken off the
// queue and nothing goes back.
TEST_F(EmsProcess, RetryLimitEndsTheReturns) {
  HPYL client = openClient();
  sendFailedGet(client, 5);
  const pid_t pid = peers_->start("return", {PYLEMS, "-a", "r"});
  ASSERT_TRUE(peers_->waitForOutput(pid, "return", "Retry count exceeded maximum", 60s))
      << peers_->output("return");
  EXPECT_TRUE(queueEmpties()) << output_;
  kill(pid, SIGTERM);
  peers_->finish(pid);
  // The return would have been committed with the get the display saw go.
  ThemeView none;
  EXPECT_FALSE(nextResponse(client, &none, false)) << peers_->output("return");
  pylTerminate(&client);
}

TEST_F(EmsProcess, EmptyQueueGivesTheEmptyReport) {
  ASSERT_EQ(ems({"-v"}), 0) << output_;
  EXPECT_EQ(output_,
            "\nInitialising EMS Server - [TestElementEMS]\nAction is [DISPLAY]\n"
            "\nNo more EMS messages\nEMS Server ending\n\n");
}

TEST_F(EmsProcess, BadActionGivesTheUsage) {
  ASSERT_EQ(ems({"-a", "x"}), 1) << output_;
  EXPECT_EQ(output_.find("Sample EMS Server\n\nUsage: pylems [-e element_name ] [ -v ] "
                         "[-a Action]\n\n"),
            0u)
      << output_;
}

TEST_F(EmsProcess, UnknownElementFailsToInitialise) {
  ASSERT_EQ(ems({"-e", "NOSUCHELEMENT"}), 1) << output_;
  EXPECT_EQ(output_.find("\nFailed to initialize Server - \n Error(PYLRC_UNKNOWN_SERVER) "), 0u)
      << output_;
  // The notes that came before the failure are read before its report.
  ASSERT_EQ(ems({"-v", "-e", "NOSUCHELEMENT"}), 1) << output_;
  EXPECT_EQ(output_.find("\nInitialising EMS Server - [NOSUCHELEMENT]\nAction is [DISPLAY]\n"
                         "\nFailed to initialize Server - \n Error(PYLRC_UNKNOWN_SERVER) "),
            0u)
      << output_;
}

// With no directory named the main error itself says so: its line is the
// one an operator reads first.
TEST_F(EmsProcess, NoDirectoryFailsToInitialiseSayingWhy) {
  const struct {
    const char* pyldir;  // null: unset
    const char* why;
  } cases[] = {{nullptr, "PYLDIR is not set)"}, {"", "(PYLDIR is empty)"}};
  setenv("ORVANE_QUVO_SETTINGS", (folder_ + "/no-settings.conf").c_str(), 1);
  for (const auto& c : cases) {
    if (c.pyldir)
      setenv("PYLDIR", c.pyldir, 1);
    else
      unsetenv("PYLDIR");
    ASSERT_EQ(ems({}), 1) << output_;
    const std::string head = "\nFailed to initialize Server - \n ";
    ASSERT_EQ(output_.find(head), 0u) << output_;
    const std::string mainError = output_.substr(head.size(), output_.find('\n', head.size()));
    EXPECT_NE(mainError.find(c.why), std::string::npos) << output_;
  }
  unsetenv("ORVANE_QUVO_SETTINGS");
}

TEST_F(EmsProcess, NoQueueManagerFailsToInitialise) {
  // A queue-manager folder that is a plain file: no queue manager there.
  const std::string file = folder_ + "/not-a-folder";
  std::fclose(std::fopen(file.c_str(), "w"));
  setenv("PYLMQS_QMGRDIR", file.c_str(), 1);
  ASSERT_EQ(ems({}), 1) << output_;
  EXPECT_EQ(output_.find("\nFailed to initialize Server - \n "), 0u) << output_;
}

}  // namespace
