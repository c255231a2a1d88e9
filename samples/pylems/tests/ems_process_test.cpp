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
#include "pyl/pyl.h"
#include "test_directory.h"
#include "vela_test/peer_processes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class EmsProcess : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::string(TEST_FOLDER) + "/" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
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

HPYL openClient() {
  PYLAPPDEF appDef{};
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  std::strcpy(appDef.Name, "DEMOCLIENT");
  HPYL client = 0;
  EXPECT_EQ(pylClientInitialize(&appDef, &client), 1);
  return client;
}

PYLSERVICE serviceNamed(const char* name) {
  PYLSERVICE service{};
  service.Signature = PYLSERVICE_SIGNATURE;
  service.Version = 1;
  std::strcpy(service.ServiceName, name);
  return service;
}

// A DEMOREQ message of the text in `data`.
template <size_t N>
PYLMSG demoMessage(char (&data)[N]) {
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.Priority = message.Feedback = message.Expiry = message.CodePage = message.Encoding = -2;
  message.Format = -1;
  std::strcpy(message.FormatName, "DEMOREQ");
  message.MsgLen = N - 1;
  message.MsgBuffer = PYLBUFFER{0, N, data};
  return message;
}

// Sends one exception message to the exception service, as a client whose
// call of type `callType` failed, on `theme` when it is not 0.
void sendException(HPYL client, int32_t callType, HTHEME theme, uint32_t moreOptions = 0) {
  PYLSERVICE service = serviceNamed("EMSSERVICE");
  char data[] = "order %s 17";
  PYLMSG message = demoMessage(data);
  char user[] = "USER";
  PYLEXCEPTION e{};
  e.Signature = PYLEXCEPTION_SIGNATURE;
  e.Version = PYLEXCEPTION_VERSION_2;
  e.ExceptionFlags = 0x1F;
  e.VelaConfData.Version = e.SystemConfData.Version = e.ErrorData.Version = 1;
  e.UserData.Version = 1;
  std::strcpy(e.VelaConfData.ElementName, "FAILINGELEMENT");
  e.VelaConfData.ElementType = 3;
  std::strcpy(e.VelaConfData.QueueName, "FAILING.QUEUE");
  e.SystemConfData.EnvironmentType = 0x02010000;
  e.ErrorData.CallType = callType;
  e.UserData.UserBuf = PYLBUFFER{0, sizeof user, user};
  e.UserData.UserBufLen = 4;
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  // The library fills the element configuration with the sender's own.
  options.Options =
      PYLPOPT_NOSYNC | PYLPOPT_EXCVELADATA | (theme ? PYLPOPT_USETHEME : 0u) | moreOptions;
  EXPECT_EQ(pylPutException(client, &service, &message, &e, &options, nullptr, &theme), 1);
}

void sendException(int32_t callType) {
  HPYL client = openClient();
  sendException(client, callType, 0);
  pylTerminate(&client);
}

// The id and retry count of a theme the handle holds.
struct ThemeView {
  std::string id;
  int32_t retries = -1;
};

ThemeView viewTheme(HPYL handle, HTHEME theme) {
  ThemeView view;
  PYLBUFFER result{0, 0, nullptr};
  EXPECT_EQ(pylQueryTheme(handle, theme, PYLQTOPT_THEMEID | PYLQTOPT_RETRYCOUNT, &result), 1);
  pylems::ItemView item;
  if (pylems::findQueryItem(result.pBuffer, result.BufLen, pylems::kItemThemeId, &item))
    view.id.assign(reinterpret_cast<const char*>(item.data), item.length);
  if (pylems::findQueryItem(result.pBuffer, result.BufLen, pylems::kItemRetryCount, &item) &&
      item.length >= 4)
    std::memcpy(&view.retries, item.data, sizeof view.retries);
  pylFreeBuffer(handle, &result);
  return view;
}

// Sends a request and then the exception of its failed get on the
// request's theme, counting its retry as the core's error action does, the
// trailer carrying `retries`: that theme's id.
std::string sendFailedGet(HPYL client, int32_t retries) {
  PYLSERVICE service = serviceNamed("DEMOSERVICE");
  char data[] = "request";
  PYLMSG request = demoMessage(data);
  PYLPUTOPT put{};
  put.Signature = PYLPUTOPT_SIGNATURE;
  put.Version = 3;
  put.Options = PYLPOPT_NOSYNC | PYLPOPT_NEWTHEME | PYLPOPT_RETAINTHEME;
  HTHEME theme = 0;
  EXPECT_EQ(pylPutRequest(client, &service, &request, &put, nullptr, &theme), 1);
  int32_t before = retries - 1;
  PYLBUFFER count{0, sizeof before, &before};
  HTHEME retried = 0;
  EXPECT_EQ(pylBuildTheme(client, theme, PYLBTOPT_RETRYCOUNT | PYLBTOPT_CLOSE, &count, &retried),
            1);
  const std::string id = viewTheme(client, retried).id;
  sendException(client, 4, retried, PYLPOPT_INCRETRYCOUNT | PYLPOPT_RETAINTHEME);
  EXPECT_EQ(viewTheme(client, retried).retries, retries);
  PYLHANDLE closing = retried;
  pylCloseHandle(client, &closing);
  return id;
}

// The client's next response, waiting up to a minute (or not at all); its
// text, with its theme's id and retry count in `theme`, or nothing when
// none came.
std::optional<std::string> nextResponse(HPYL client, ThemeView* themeView, bool wait = true) {
  PYLGETOPT get{};
  get.Signature = PYLGETOPT_SIGNATURE;
  get.Version = 3;
  get.ReceiveOptions =
      PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_RETAINTHEME | (wait ? PYLGOPT_WAIT : 0u);
  get.WaitLen = wait ? 60000 : -2;
  PYLMSG reply{};
  reply.Signature = PYLMSG_SIGNATURE;
  reply.Version = 3;
  PYLSYNC none{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_NONE};
  HTHEME theme = 0;
  if (!pylGetResponse(client, &reply, &get, &none, &theme)) return std::nullopt;
  std::string text(static_cast<const char*>(reply.MsgBuffer.pBuffer), reply.MsgLen);
  pylFreeBuffer(client, &reply.MsgBuffer);
  *themeView = viewTheme(client, theme);
  PYLHANDLE closing = theme;
  pylCloseHandle(client, &closing);
  return text;
}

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
  EXPECT_EQ(output_.find("\nFailed to initialize Server - \n "), 0u) << output_;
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
