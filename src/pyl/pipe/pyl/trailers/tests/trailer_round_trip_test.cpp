#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/call_record.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/route_names.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/trailer_state.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/route_trailer.h"
#include "trailers/service_trailers.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_send.h"
#include "trailers/trailer_split.h"
#include "workflow/workflow.h"

namespace pyl::test {
namespace {

// A send of data, tag and both identifiers along a two-route workflow,
// laid out as the put does, then taken apart again.
class TrailerRoundTripTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    ASSERT_EQ(pylThemeAccess(handle_, PYLTHEME_ALLOCATE, 0, &theme_), 1);
    workflow_ = ordersWorkflow(handle_);
    ASSERT_NE(workflow_, nullptr);
  }
  void TearDown() override {
    pylServiceFreeTrailer(handle_);
    pylThemeRelease(pylContextAccess(), handleOf(theme_));
    endConnection(handle_);
  }

  std::string put(uint32_t level, const std::string& data, const std::string& tag) {
    pylWorkflowRoute(workflow_, 0)->TargetRelease = static_cast<int32_t>(level);
    message_ = PYLMSG{};
    message_.Version = PYLMSG_VERSION_3;
    message_.MsgType = 1;
    message_.Persistence = 1;
    message_.Format = 7;
    message_.TimeStamp = {1000, 250};
    options_ = PYLPUTOPT{};
    options_.Options = PYLPOPT_MSGID | PYLPOPT_CORRELID;
    std::memset(options_.MsgId, 'm', PYL_ID_SIZE);
    std::memset(options_.CorrelId, 'c', PYL_ID_SIZE);
    send_ = PylSendControl{};
    send_.theme = handleOf(theme_);
    send_.workflow = workflow_;
    send_.putOptions = &options_;
    send_.msgLength = static_cast<uint32_t>(data.size());
    send_.tagLength = static_cast<uint32_t>(tag.size());
    PYLBUFFER one{0, 3, const_cast<char*>("one")};
    PYLBUFFER two{0, 3, const_cast<char*>("two")};
    EXPECT_EQ(pylServiceSetTrailer(handle_, &send_, 5, 0, &one), 1);
    EXPECT_EQ(pylServiceSetTrailer(handle_, &send_, 9, 1, &two), 1);
    EXPECT_EQ(pylServiceCreateTrailer(handle_, &send_, level), 1);
    EXPECT_EQ(pylCoreSetTrailer(handle_, &send_, &message_), 1);
    std::memset(themeId_, 't', sizeof themeId_);
    return data + std::string(send_.serviceTrailers, send_.serviceTrailerLength) + tag +
           std::string(PYL_ID_SIZE, 'm') + std::string(PYL_ID_SIZE, 'c') +
           std::string(themeId_, sizeof themeId_) +
           std::string(send_.coreTrailer, send_.coreTrailerLength);
  }

  // Takes the wire apart as a receive whose transport gave the message type
  // and the reply-to queue.
  int32_t split(std::string& wire, uint32_t flags = 0, const char* replyTo = "R@QM",
                int32_t msgType = 0) {
    receive_ = PylReceiveControl{};
    receive_.flags = flags;
    receive_.msgBuffer = wire.data();
    receive_.msgLength = static_cast<uint32_t>(wire.size());
    receive_.msgBufferSize = receive_.msgLength;
    receive_.tagBuffer = tagBuffer_;
    receive_.tagBufferSize = sizeof tagBuffer_;
    receive_.theme = handleOf(theme_);
    receive_.transport.msgType = msgType;
    copyField(receive_.transport.replyTo, replyTo);
    get_ = PYLXGETREC{};
    received_ = PYLMSG{};
    received_.Version = PYLMSG_VERSION_3;
    return pylCoreSplitTrailer(handle_, &receive_, &get_, &received_);
  }

  HPYL handle_ = 0;
  PylTheme* theme_ = nullptr;
  PYLWFLOW_5* workflow_ = nullptr;
  PYLMSG message_{};
  PYLPUTOPT options_{};
  PylSendControl send_{};
  PylReceiveControl receive_{};
  PYLXGETREC get_{};
  PYLMSG received_{};
  char themeId_[PYL_ID_SIZE];
  char tagBuffer_[64];
};

TEST_F(TrailerRoundTripTest, SplitGivesBackWhatWasSent) {
  for (uint32_t level : {299u, 320u}) {
    std::string wire = put(level, "payload", "tagged");
    ASSERT_EQ(split(wire), 1) << level << " rc " << mainError().returnCode << " at "
                              << mainError().position;
    EXPECT_EQ(receive_.userLength, 7u);
    EXPECT_EQ(std::string(static_cast<char*>(receive_.msgBuffer), receive_.userLength), "payload");
    EXPECT_EQ(std::string(tagBuffer_, receive_.tagLength), "tagged");
    EXPECT_EQ(received_.TagLen, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(received_.MsgId), PYL_ID_SIZE),
              std::string(PYL_ID_SIZE, 'm'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(received_.CorrelId), PYL_ID_SIZE),
              std::string(PYL_ID_SIZE, 'c'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(callRecordOf(pylContextAccess())->ThemeId),
                          PYL_ID_SIZE),
              std::string(themeId_, PYL_ID_SIZE));
    EXPECT_EQ(received_.Format, 7);
    EXPECT_STREQ(received_.FormatName, "pylMsg00000007");
    EXPECT_EQ(received_.Persistence, 1);
    EXPECT_EQ(received_.TimeStamp.Seconds, 1000);
    ASSERT_NE(receive_.receivedWorkflow, nullptr);
    EXPECT_EQ(receive_.receivedWorkflow->RouteCount, 1u);  // the first route is the queue put to
    EXPECT_STREQ(pylWorkflowRoute(receive_.receivedWorkflow, 0)->TargetQueue,
                 "BACK@QM@NET@MQSeries");
    EXPECT_STREQ(theme_->ete.serviceName, "ORDERS");

    PylTrailerArea area = receive_.serviceTrailers;
    char* position = area.start + area.length;
    char* processed = position;
    PylTrailerMatch match{};
    ASSERT_EQ(pylFindNxtTrailerOnRec(handle_, &area, theme_, 5, &position, &processed,
                                     PYLST_PHASE_BEFORE_CONVERSION, &match, nullptr),
              1);
    EXPECT_EQ(std::string(match.data, match.length), "one");
    pylBufferRelease(0, receive_.receivedWorkflow);
  }
}

TEST_F(TrailerRoundTripTest, Level299WritesTheShortMessageTrailer) {
  put(299, "x", "");
  uint32_t routeSize = 0;
  pylRouteTrailerSize(handle_, workflow_, nullptr, PYLRT_SKIP_FIRST, &routeSize);
  EXPECT_EQ(send_.coreTrailerLength, 92u + routeSize + 36u);
  EXPECT_EQ(static_cast<uint8_t>(send_.coreTrailer[0]), 0xF5);  // EBCDIC '5'
  put(320, "x", "");
  EXPECT_EQ(send_.coreTrailerLength, 96u + routeSize + 36u);
  EXPECT_EQ(send_.coreTrailer[0], '5');
}

TEST_F(TrailerRoundTripTest, NativeMessagesNeedPermission) {
  std::string wire(36, 'n');
  EXPECT_EQ(split(wire), 0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 1);
  clearErrors();
  ASSERT_EQ(split(wire, PYLRECV_NATIVE), 1)
      << mainError().returnCode << " " << mainError().position;
  EXPECT_EQ(receive_.userLength, 36u);
  EXPECT_STREQ(received_.FormatName, "pylMsg00000000");
  pylBufferRelease(0, receive_.receivedWorkflow);
}

TEST_F(TrailerRoundTripTest, NativeRequestGetsAFullReplyRoute) {
  PylConnection& connection = *resolveConnection(handle_);
  copyField(connection.exits.details.InputQueue, "SRVQ@QMS@NETS@MQSeries");
  copyField(connection.subnet, "NETS");
  connection.transportType = PYL_TRANSPORT_MQSERIES;
  struct Case {
    const char* replyTo;
    const char* route;
  };
  for (const Case& c : {Case{"REPLYQ", "REPLYQ@QMS@NETS@MQSeries"},
                        Case{"REPLYQ@QMR", "REPLYQ@QMR@NETS@MQSeries"}}) {
    std::string wire(20, 'n');
    ASSERT_EQ(split(wire, PYLRECV_NATIVE, c.replyTo, 1), 1) << mainError().returnCode;
    ASSERT_NE(receive_.receivedWorkflow, nullptr);
    ASSERT_EQ(receive_.receivedWorkflow->RouteCount, 1u);
    const PYLWROUTE_4& back = *pylWorkflowRoute(receive_.receivedWorkflow, 0);
    EXPECT_EQ(back.Type, PYL_APPTYPE_NATIVE_CLIENT);
    EXPECT_STREQ(back.TargetQueue, c.route);
    pylBufferRelease(0, receive_.receivedWorkflow);
  }
}

TEST_F(TrailerRoundTripTest, ExtraDataShorterThanTheTagIsRefused) {
  std::string wire = put(320, "payload", "tagged");
  // Claim a longer tag in the message trailer than the extra data holds.
  const size_t msgTrailer = wire.size() - send_.coreTrailerLength;
  wire.replace(msgTrailer + 32, 4, "0FFF");
  EXPECT_EQ(split(wire), 0);
  EXPECT_EQ(mainError().returnCode, uint32_t(PYLRC_INVALID_TRAILER));
  if (receive_.receivedWorkflow) pylBufferRelease(0, receive_.receivedWorkflow);
}

}  // namespace
}  // namespace pyl::test
