// Messages whose trailers a peer spoiled, received one after another on one
// connection: every receive fails and none leaves a block behind.
#include <cstring>
#include <string>

#include "core/connection.h"
#include "core/memory_block.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/tests/message_road_fixture.h"
#include "routes/queue_layer.h"

namespace pyl::test {
namespace {

size_t countBlocks(const PylBlockList& list) {
  size_t count = 0;
  for (const PylBlockHeader* block = list.oldest; block; block = block->newer) ++count;
  return count;
}

class HostileReceive : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    client_ = openElement(PYL_ELEMENT_CLIENT, "PLAINCLIENT");
    ASSERT_NE(client_, 0u);
    openServer();
  }
  void openServer() {
    closeElement(server_);
    server_ = openElement(PYL_ELEMENT_SERVER, "PLAINSERVER");
    ASSERT_NE(server_, 0u);
    input_ = resolveConnection(server_)->routeCache.inputRoute;
    for (std::string stale; getRaw(server_, input_, 0, stale);) {
    }
  }
  void TearDown() override {
    closeElement(server_);
    closeElement(client_);
  }
  // The bytes of a real request on the server's input queue, taken off it.
  std::string requestBytes() {
    RoadMessage request;
    request.data = "order";
    EXPECT_EQ(send(client_, newTheme(client_), "PLAIN", request), 1) << mainError().returnCode;
    std::string bytes = peekInput(server_);
    std::string taken;
    EXPECT_TRUE(getRaw(server_, input_, 0, taken));
    return bytes;
  }
  void putRaw(std::string& bytes) {
    PYLMSG message{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.MsgLen = static_cast<int32_t>(bytes.size());
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 3;
    options.Options = PYLPOPT_NOSYNC;
    ASSERT_EQ(pylQueuePut(server_, input_, &options, nullptr, &message), 1)
        << mainError().returnCode;
  }
  // Receives the message many times over, each a failure with the error
  // given; the thread and the connection hold as many blocks at the end as
  // after the first.
  void expectNoGrowth(std::string& bad, uint32_t returnCode, int32_t position) {
    const HTHEME theme = newTheme(server_);
    auto receiveBad = [&] {
      putRaw(bad);
      RoadMessage got;
      EXPECT_EQ(receive(server_, theme, got, 4096), 0);
      EXPECT_RECORDED(returnCode, position);
    };
    receiveBad();  // the thread's reusable buffers are made once
    const size_t before = liveBlocks();
    for (int i = 0; i < 300; ++i) receiveBad();
    EXPECT_EQ(liveBlocks(), before);
  }
  size_t liveBlocks() {
    return countBlocks(pylContextAccess()->buffers.blocks) +
           countBlocks(resolveConnection(server_)->blocks);
  }

  HPYL client_ = 0;
  HPYL server_ = 0;
  HSTOREQ input_ = 0;
};

// Where the route trailer's service record starts: behind the 24-byte
// header that begins with the route trailer's signature, written in either
// code.
size_t serviceRecordOf(const std::string& bytes) {
  static const std::string ascii = "594C5254";
  static const std::string ebcdic = "\xF5\xF9\xF4\xC3\xF5\xF2\xF5\xF4";
  size_t at = bytes.rfind(ascii);
  if (at == std::string::npos) at = bytes.rfind(ebcdic);
  return at == std::string::npos ? at : at + 24;
}

TEST_F(HostileReceive, BadRouteRecordsLeaveNoBlocksBehind) {
  std::string bad = requestBytes();
  const size_t service = serviceRecordOf(bad);
  ASSERT_NE(service, std::string::npos);
  // The record's fixed-part length is no number: the trailer's length holds,
  // its record does not.
  std::memset(&bad[service + 4], 0, 4);
  expectNoGrowth(bad, PYLRC_INVALID_TRAILER, 2);
}

TEST_F(HostileReceive, FormatsTheReceiverDoesNotKnowLeaveNoBlocksBehind) {
  std::string request = requestBytes();
  RoadEnvironment::useFixture("message_road_no_format.txt");
  openServer();
  expectNoGrowth(request, PYLRC_UNKNOWN_MSGFORMAT, 1);
}

}  // namespace
}  // namespace pyl::test
