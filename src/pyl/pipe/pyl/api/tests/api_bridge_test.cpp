// The bridge's work step: control messages answered and consumed, every
// other message forwarded along its route.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "api/tests/api_fixture.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ApiBridgeTest : public ApiTest {
 protected:
  void SetUp() override {
    PYLAPPDEF definition = appDefinition("APIBRIDGE");
    ASSERT_EQ(pylSPIInitialize(&definition, PYL_APPTYPE_BRIDGE, &bridge_, nullptr, nullptr), 1)
        << lastError().text;
    track(bridge_);
    client_ = openClient();
    track(client_);
    server_ = openServer("FARSERVER");
    track(server_);
    // Earlier tests' messages to the bridge go.
    int32_t terminate = 0;
    while (forwardOnce(terminate, 1)) {
    }
  }

  // One control message (format pylBrdgCtrl01) with the command as data;
  // the theme of a request is kept for its answer.
  int32_t putControl(const char* service, const char* command, uint32_t options,
                     HTHEME* kept = nullptr) {
    PYLSERVICE target{PYLSERVICE_SIGNATURE, 1, "", 0};
    std::strcpy(target.ServiceName, service);
    PYLMSG message = textMessage(command);
    std::strcpy(message.FormatName, "pylBrdgCtrl01");
    PYLPUTOPT putOptions{};
    putOptions.Signature = PYLPUTOPT_SIGNATURE;
    putOptions.Version = 3;
    putOptions.Options = options;
    HTHEME local = 0;
    HTHEME* theme = kept ? kept : &local;
    PYLSYNC sync = localSync();
    const int32_t result = pylPutRequest(client_, &target, &message, &putOptions, &sync, theme);
    if (result) pylCommit(client_, &sync);
    return result;
  }

  // The bridge's work step, polling while its input is empty.
  int32_t forwardOnce(int32_t& terminate, int polls = 5000) {
    const int32_t result = forwardPolling(terminate, polls);
    if (!result) {
      const LastError error = lastError();
      PYLERRINFO_1 info{};
      info.Signature = PYLERRINFO_SIGNATURE;
      info.Version = 1;
      pylGetError(&info);
      if (info.Sub.Data) failure_ = std::string(info.Sub.Data, info.Sub.DataLen) + "; ";
      failure_ += error.text + " rc=" + std::to_string(error.returnCode) +
                  " pos=" + std::to_string(error.position);
    }
    return result;
  }

  int32_t forwardPolling(int32_t& terminate, int polls) {
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    options.ReceiveOptions = PYLGOPT_AUTOALLOC;
    options.WaitLen = 0;
    PYLSYNC sync = localSync();
    for (int poll = 0; poll < polls; ++poll) {
      if (pylSPIBridgeForward(bridge_, &options, &sync, &terminate)) {
        pylCommit(bridge_, &sync);
        return 1;
      }
      if (lastError().returnCode != PYLRC_NO_MSG_AVAILABLE) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
  }

  std::string failure_;
  HPYL bridge_ = 0;
  HPYL client_ = 0;
  HPYL server_ = 0;
};

TEST_F(ApiBridgeTest, OnlyABridgeForwards) {
  int32_t terminate = 0;
  EXPECT_EQ(pylSPIBridgeForward(client_, nullptr, nullptr, &terminate), 0);
  EXPECT_EQ(lastError().text, "Must be a bridge to issue this call");
}

TEST_F(ApiBridgeTest, ShutdownDatagramIsConsumed) {
  ASSERT_EQ(putControl("FARSVC", "SHUTDOWN", PYLPOPT_DATAGRAM), 1) << lastError().text;
  int32_t terminate = 0;
  ASSERT_EQ(forwardOnce(terminate), 1) << failure_;
  EXPECT_EQ(terminate, 1);
}

TEST_F(ApiBridgeTest, PartOfACommandWordIsNoCommand) {
  for (const char* data : {"S", "SHUT", "PIN"}) {
    SCOPED_TRACE(data);
    ASSERT_EQ(putControl("FARSVC", data, PYLPOPT_DATAGRAM), 1) << lastError().text;
    int32_t terminate = 0;
    // Not a command: forwarded, and the one route of the message ends here.
    forwardOnce(terminate);
    EXPECT_EQ(terminate, 0);
  }
}

// The client's answer to a request, polling while there is none; the
// theme is closed unless it is to be retained.
int32_t getAnswer(HPYL client, HTHEME* theme, bool retain = false) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions =
      PYLGOPT_USETHEME | PYLGOPT_AUTOALLOC | (retain ? PYLGOPT_RETAINTHEME : PYLGOPT_CLOSETHEME);
  options.WaitLen = 0;
  for (int poll = 0; poll < 5000; ++poll) {
    PYLMSG message = textMessage("");
    message.MsgBuffer = PYLBUFFER{0, 0, nullptr};
    if (pylGetResponse(client, &message, &options, nullptr, theme)) {
      pylFreeBuffer(client, &message.MsgBuffer);
      return 1;
    }
    if (lastError().returnCode != PYLRC_NO_MSG_AVAILABLE) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

// A control request to the bridge itself: its queue and element.
int32_t putControlRequest(HPYL client, const char* command, HTHEME* theme) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "BRIDGECONTROL", 0};
  PYLMSG message = textMessage(command);
  std::strcpy(message.FormatName, "pylBrdgCtrl01");
  PYLSYNC sync = localSync();
  char queue[] = "ABQ@QMA@NETA@MQSeries";
  char element[] = "APIBRIDGE";
  const int32_t result = pylPutControlRequest(client, &service, &message, nullptr, &sync, theme,
                                              queue, element, nullptr, nullptr);
  if (result) pylCommit(client, &sync);
  return result;
}

TEST_F(ApiBridgeTest, ControlRequestsAreAnsweredAndNotForwarded) {
  struct Case {
    const char* command;
    int32_t terminate;
  };
  for (const Case& c : {Case{"PING", 0}, Case{"SHUTDOWN", 1}}) {
    SCOPED_TRACE(c.command);
    HTHEME theme = 0;
    ASSERT_EQ(putControlRequest(client_, c.command, &theme), 1) << lastError().text;
    int32_t terminate = 0;
    ASSERT_EQ(forwardOnce(terminate), 1) << failure_;
    EXPECT_EQ(terminate, c.terminate);
    EXPECT_EQ(getAnswer(client_, &theme), 1) << lastError().text;
  }
  std::string data;
  HTHEME serverTheme = 0;
  EXPECT_EQ(getRequest(server_, data, &serverTheme, 20), 0) << "nothing forwarded";
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "BRIDGECONTROL", 0};
  PYLMSG message = textMessage("PING");
  HTHEME theme = 0;
  char element[] = "APIBRIDGE";
  EXPECT_EQ(pylPutControlRequest(client_, &service, &message, nullptr, nullptr, &theme, nullptr,
                                 element, nullptr, nullptr),
            0);
}

// The client ends before the bridge, which reports the theme still open:
// the theme's workflow must not have gone with the client's connection.
TEST_F(ApiBridgeTest, OpenControlThemeOutlivesItsConnection) {
  HTHEME theme = 0;
  ASSERT_EQ(putControlRequest(client_, "PING", &theme), 1) << lastError().text;
  int32_t terminate = 0;
  ASSERT_EQ(forwardOnce(terminate), 1) << failure_;
  EXPECT_EQ(getAnswer(client_, &theme, true), 1) << lastError().text;
  EXPECT_NE(theme, 0u);
}

TEST_F(ApiBridgeTest, TwoRouteControlMessageIsForwarded) {
  ASSERT_EQ(putControl("TWOFARSVC", "SHUTDOWN", PYLPOPT_DATAGRAM), 1) << lastError().text;
  int32_t terminate = 0;
  ASSERT_EQ(forwardOnce(terminate), 1) << failure_;
  EXPECT_EQ(terminate, 0);
  std::string data;
  HTHEME theme = 0;
  ASSERT_EQ(getRequest(server_, data, &theme), 1) << lastError().text;
  EXPECT_EQ(data, "SHUTDOWN");
}

}  // namespace
}  // namespace pyl::test
