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

  // One control message (format pylBrdgCtrl01) with the command as data.
  int32_t putControl(const char* service, const char* command, uint32_t options) {
    PYLSERVICE target{PYLSERVICE_SIGNATURE, 1, "", 0};
    std::strcpy(target.ServiceName, service);
    PYLMSG message = textMessage(command);
    std::strcpy(message.FormatName, "pylBrdgCtrl01");
    PYLPUTOPT putOptions{};
    putOptions.Signature = PYLPUTOPT_SIGNATURE;
    putOptions.Version = 3;
    putOptions.Options = options;
    HTHEME theme = 0;
    PYLSYNC sync = localSync();
    const int32_t result = pylPutRequest(client_, &target, &message, &putOptions, &sync, &theme);
    if (result) pylCommit(client_, &sync);
    return result;
  }

  // The bridge's work step, polling while its input is empty.
  int32_t forwardOnce(int32_t& terminate, int polls = 5000) {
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
  ASSERT_EQ(forwardOnce(terminate), 1) << lastError().text;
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

TEST_F(ApiBridgeTest, TwoRouteControlMessageIsForwarded) {
  ASSERT_EQ(putControl("FARSVC", "SHUTDOWN", 0), 1) << lastError().text;
  int32_t terminate = 0;
  ASSERT_EQ(forwardOnce(terminate), 1) << lastError().text;
  EXPECT_EQ(terminate, 0);
  std::string data;
  HTHEME theme = 0;
  ASSERT_EQ(getRequest(server_, data, &theme), 1) << lastError().text;
  EXPECT_EQ(data, "SHUTDOWN");
}

}  // namespace
}  // namespace pyl::test
