// The actions a service exit asks for on send and receive, carried out on
// the core's send and receive records.
#include <cstring>
#include <string>

#include "core/tests/test_support.h"
#include "exits/service_exit_common.h"
#include "exits/service_exits.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ServiceActionsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    send_.msgBuffer = data_;
    send_.msgBufferSize = sizeof data_;
    send_.msgLength = 10;
    message_.Signature = PYLMSG_SIGNATURE;
    message_.Version = PYLMSG_VERSION_3;
    copy_ = message_;
    actions_.Version = 1;
  }
  void TearDown() override { endConnection(handle_); }
  int32_t sendActions() {
    return pylServiceSendActions(handle_, &send_, &actions_, 11, &message_, &copy_);
  }
  HPYL handle_ = 0;
  char data_[200] = {};
  char other_[80] = {};
  PylSendControl send_{};
  PYLSERVACT_2 actions_{};
  PYLMSG_3 message_{};
  PYLMSG_3 copy_{};
};

TEST_F(ServiceActionsTest, LengthBeyondTheNewBufferFailsAtPositionTwo) {
  actions_.Actions = PYLSACT_MSGLEN | PYLSACT_MSGBUFFER;
  actions_.MsgLen = 100;
  actions_.MsgBuffer = PYLBUFFER{0, sizeof other_, other_};
  EXPECT_EQ(sendActions(), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_INVALID_PARAMETER);
  EXPECT_EQ(mainError().position, 2);
  EXPECT_EQ(mainError().errorType & 0xF, PYLETYPE_API);
  EXPECT_EQ(send_.msgLength, 100u);   // the length is kept
  EXPECT_EQ(send_.msgBuffer, data_);  // the buffer is not taken
}

TEST_F(ServiceActionsTest, NewBufferAndLengthThatFitAreTaken) {
  actions_.Actions = PYLSACT_MSGLEN | PYLSACT_MSGBUFFER;
  actions_.MsgLen = 60;
  actions_.MsgBuffer = PYLBUFFER{0, sizeof other_, other_};
  EXPECT_EQ(sendActions(), 1);
  EXPECT_EQ(send_.msgBuffer, other_);
  EXPECT_EQ(send_.msgLength, 60u);
}

TEST_F(ServiceActionsTest, LengthAloneMayNotPassTheBufferItDescribes) {
  actions_.Actions = PYLSACT_MSGLEN;
  actions_.MsgLen = 201;
  EXPECT_EQ(sendActions(), 0);
  EXPECT_EQ(mainError().position, 1);
}

// An exit that asks nothing still has the lengths checked against their
// buffers, as when it asks something.
TEST_F(ServiceActionsTest, NoActionStillRefusesLengthsBeyondTheirBuffers) {
  const struct {
    uint32_t msgLength;
    uint32_t tagLength;
    int32_t result;
    int32_t position;
  } cases[] = {{200, 0, 1, 0}, {201, 0, 0, 1}, {10, 1, 0, 3}, {201, 1, 0, 1}};
  for (const auto& c : cases) {
    clearErrors();
    actions_.Actions = 0;
    send_.msgLength = c.msgLength;
    send_.tagLength = c.tagLength;
    EXPECT_EQ(sendActions(), c.result) << c.msgLength << " " << c.tagLength;
    EXPECT_EQ(mainError().position, c.position) << c.msgLength << " " << c.tagLength;
  }
}

TEST_F(ServiceActionsTest, TagLengthAbove65535FailsAtPositionThree) {
  actions_.Actions = PYLSACT_TAGLEN;
  actions_.TagLen = 70000;
  EXPECT_EQ(sendActions(), 0);
  EXPECT_EQ(mainError().position, 3);
  EXPECT_EQ(send_.tagLength, 0u);
}

TEST_F(ServiceActionsTest, FieldActionsNeedAVersionThreeMessage) {
  actions_.Actions = PYLSACT_PRIORITY;
  EXPECT_EQ(sendActions(), 0);
  EXPECT_EQ(mainError().position, 6);
  clearErrors();
  PYLMSG_3 fields = message_;
  fields.Priority = 7;
  actions_.pMessage = &fields;
  EXPECT_EQ(sendActions(), 1);
  EXPECT_EQ(message_.Priority, 7);
  EXPECT_EQ(copy_.Priority, 7);
}

TEST_F(ServiceActionsTest, SecurityHeaderSearchStaysInsideTheDefinition) {
  struct {
    PYLSECDEF definition;
    PYLSECHDR first;
    char firstData[4];
    PYLSECHDR second;
  } record{};
  record.definition = {PYLSECDEF_SIGNATURE, 1, 2, sizeof record};
  record.first = {PYLSECHDR_SIGNATURE, 1, 3, 4};
  record.second = {PYLSECHDR_SIGNATURE, 1, 11, 0};
  EXPECT_EQ(findSecurityHeader(&record.definition, 11), &record.second);
  EXPECT_EQ(findSecurityHeader(&record.definition, 5), nullptr);
  record.first.DataLength = 0x7FFFFFF0;  // would lead far past the definition
  EXPECT_EQ(findSecurityHeader(&record.definition, 11), nullptr);
}

}  // namespace
}  // namespace pyl::test
