// A response that does not answer this request's set-up is dropped before
// anything is looked up or sent.
#include <gtest/gtest.h>

#include <vector>

#include "wub_ft_client.h"
#include "wub_test_support.h"

namespace {

class WubSenderResponse : public wub_test::TracedTest {};

TEST_F(WubSenderResponse, AResponseWithAStaleTimestampIsDropped) {
  auto* client = new WUB_FTClient(nullptr, nullptr, nullptr);
  WUB_ReceiveResponse response{};
  response.header.version = WUB_MSG_VERSION;
  response.header.msgType = WUB_MSG_COMPLETION_RESPONSE;
  response.header.drep = WUB_LocalDrep;
  // Five past the client's own timestamp, so it cannot match. A new client's is 0, which gives the
  // "5/0" in the expected trace line.
  response.header.requestTimestamp = client->requestTimestamp() + 5;
  std::vector<uint8_t> bytes(WUB_RECEIVE_RESPONSE_SIZE);
  // The response is encoded and its header decoded again, so the handlers get a header and bytes
  // as they would from a received message.
  ASSERT_EQ(client->translateOutputReceiveResponseMsg(&response, bytes.data()), WUB_Success);
  WUB_Hdr header;
  ASSERT_EQ(client->translateInputMsgHdr(bytes.data(), bytes.size(), &header, true), WUB_Success);
  // Both types go through the same handler. A dropped response still returns WUB_Success, so the
  // status alone does not tell a drop from a response that was handled; the trace line does.
  for (uint16_t type : {WUB_MSG_COMPLETION_RESPONSE, WUB_MSG_DELETE_RESPONSE}) {
    header.msgType = type;
    EXPECT_EQ(client->processCompletionResponse(&header, bytes.data(), bytes.size()), WUB_Success);
  }
  EXPECT_EQ(client->processReceiveResponse(&header, bytes.data(), bytes.size()), WUB_Success);
  EXPECT_EQ(client->processLoadBalanceResponse(&header, bytes.data(), bytes.size()), WUB_Success);
  EXPECT_TRUE(traced("Response.requestTimestamp ignored: 5/0"));
  WUB_FTClient::deleteClient(client);
}

}  // namespace
