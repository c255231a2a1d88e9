// Error-analysis exits (real exit libraries at levels 6 and 3, chained in
// that order) see the error of a failed call and change its profile, log
// data and messages; every answer is checked before it is taken.
#include "errors/error_analysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/call_gate.h"
#include "core/text_fields.h"
#include "errors/error_profiles.h"
#include "errors/tests/error_test_fixture.h"
#include "exceptions/error_profile.h"
#include "logging/pyl_log.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/error_analysis.h"

namespace pyl::test {
namespace {

class ErrorAnalysis : public ErrorProfileTest {
 protected:
  void SetUp() override {
    ErrorProfileTest::SetUp();
    server_ = openElement(PYL_ELEMENT_SERVER, "ERRSERVER");
    ASSERT_NE(server_, 0u);
    level6_ = controlOf(6);
    level3_ = controlOf(3);
    ASSERT_NE(level6_, nullptr);
    ASSERT_NE(level3_, nullptr);
    *level6_ = test_exits::ErrorAnalysisControl{};
    *level3_ = test_exits::ErrorAnalysisControl{};
  }
  void TearDown() override {
    closeElement(server_);
    ErrorProfileTest::TearDown();
  }

  test_exits::ErrorAnalysisControl* controlOf(int32_t method) {
    for (PylExitNode* node = resolveConnection(server_)->exits.chains[PYLXTYPE_ERROR_ANALYSIS].head;
         node; node = node->next)
      if (node->descriptor.Method == method)
        return reinterpret_cast<test_exits::ErrorAnalysisControl*>(node->ctl.HandleContext);
    return nullptr;
  }

  HPYL server_ = 0;
  test_exits::ErrorAnalysisControl* level6_ = nullptr;
  test_exits::ErrorAnalysisControl* level3_ = nullptr;
};

TEST_F(ErrorAnalysis, AnExitReplacesTheProfileAndTheLogData) {
  PYLERRPROFILE profile = builtInErrorProfile();
  profile.ActionFlags = PYLACTION_LOG;
  char text[] = "analysed by the exit";
  PYLLOGDATA log{PYLLOGDATA_SIGNATURE,
                 PYLLOGDATA_VERSION_1,
                 PYLLOG_SEV_WARNING,
                 PYLLOG_FMT_NO_TIME,
                 text,
                 {},
                 0};
  level6_->result.Changes = PYLERRCHG_PROFILE | PYLERRCHG_USER_LOG;
  level6_->result.pProfile = &profile;
  level6_->result.pUserLog = &log;
  {
    FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
    copyField(call.record().ErrorProfileName, "NOTHING");
    call.finish();
    EXPECT_EQ(call.record().RequestedActions, PYLACTION_LOG);
    EXPECT_EQ(call.record().PerformedActions, PYLACTION_LOG);
  }
  EXPECT_EQ(level6_->profileActions, PYLACTION_NULL);  // it saw the directory's profile
  EXPECT_EQ(level3_->profileActions, PYLACTION_LOG);   // and the next one its change
  EXPECT_EQ(readFile(userLog_), "Warning,analysed by the exit\n");
}

TEST_F(ErrorAnalysis, EachLevelSeesItsOwnRecordVersions) {
  FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
  call.finish();
  EXPECT_EQ(level6_->detailVersion, PYLERRDETAIL_VERSION_2);
  EXPECT_EQ(level6_->msgDataVersion, PYLERRMSGDATA_VERSION);
  EXPECT_EQ(level6_->resultVersion, PYLERRRESULT_VERSION_2);
  EXPECT_EQ(level3_->detailVersion, PYLERRDETAIL_VERSION_1);
  EXPECT_EQ(level3_->msgDataVersion, 1u);
  EXPECT_EQ(level3_->resultVersion, PYLERRRESULT_VERSION_1);
  EXPECT_EQ(level6_->errorReturnCode, 99u);
}

// Hostile answers: each is refused at its position, the exits behind the
// refusing one are not asked, and the caller's status is the failure's.
TEST_F(ErrorAnalysis, HostileAnswersAreRefusedAndLeaveNoTrace) {
  static char small[50];
  static PYLERRPROFILE wrongVersion = builtInErrorProfile();
  wrongVersion.Version = 2;
  struct Case {
    const char* what;
    void (*fill)(PYLERRRESULT&);
    int32_t position;
  } cases[] = {
      {"negative length",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_NOTIFY_MSG_LEN;
         r.NotifyMsgLen = -1;
       },
       2},
      {"length beyond its buffer",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_NOTIFY_MSG_LEN | PYLERRCHG_NOTIFY_MSG;
         r.NotifyMsgLen = 100;
         r.NotifyMsg = PYLBUFFER{0, 50, small};
       },
       3},
      {"longer without a buffer",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_NOTIFY_MSG_LEN;
         r.NotifyMsgLen = 100;
       },
       2},
      {"buffer length without data",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_NOTIFY_MSG;
         r.NotifyMsg = PYLBUFFER{0, 10, nullptr};
       },
       3},
      {"profile of version 2",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_PROFILE;
         r.pProfile = &wrongVersion;
       },
       1},
      {"tag too long",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_NOTIFY_TAG_LEN | PYLERRCHG_NOTIFY_TAG;
         r.NotifyTagLen = 70000;
         r.NotifyTag = PYLBUFFER{0, 70000, small};
       },
       4},
      {"negative raw length",
       [](PYLERRRESULT& r) {
         r.Changes = PYLERRCHG_RAW_DATA_LEN;
         r.RawDataLen = -3;
       },
       10},
  };
  for (const Case& c : cases) {
    level6_->result = PYLERRRESULT{};
    c.fill(level6_->result);
    level3_->calls = 0;
    std::string hello = "hello";
    FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
    call.notifyMessage(hello);
    // The refusal as the analysis records it, before the status is restored.
    PYLERRPROFILE profile = builtInErrorProfile();
    PYLERRRESULT answer = level6_->result;
    EXPECT_EQ(
        pylErrorCheckActions(call.context().callInProgress, &call.record(), &answer, &profile), 0)
        << c.what;
    // The failure of the call is the main result, the refusal the sub result.
    EXPECT_EQ(call.context().errorStatus.Sub.ReturnCode, PYLRC_INVALID_PARAMETER) << c.what;
    EXPECT_EQ(call.context().errorStatus.Sub.Position, c.position) << c.what;
    EXPECT_EQ(call.record().MessageData.NotifyMsgLen, 5) << c.what;
    // The same answer from the exit while the profile runs.
    call.context().errorStatus.Status = PYLERRSTAT_MAIN;
    const PYLERROR& status = call.finish();
    EXPECT_EQ(level3_->calls, 0u) << c.what;
    EXPECT_EQ(status.Main.ReturnCode, 99u) << c.what;
    EXPECT_EQ(status.Status, PYLERRSTAT_MAIN) << c.what;
    EXPECT_EQ(call.record().MessageData.NotifyMsgLen, 5) << c.what;
  }
}

TEST_F(ErrorAnalysis, AGoodLengthAndBufferAreTakenTogether) {
  static char larger[] = "a longer notify message";
  level6_->result.Changes = PYLERRCHG_NOTIFY_MSG_LEN | PYLERRCHG_NOTIFY_MSG;
  level6_->result.NotifyMsgLen = 8;
  level6_->result.NotifyMsg = PYLBUFFER{0, sizeof larger, larger};
  std::string hello = "hello";
  FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
  call.notifyMessage(hello);
  call.finish();
  EXPECT_EQ(call.record().MessageData.pNotifyMsg, larger);
  EXPECT_EQ(call.record().MessageData.NotifyMsgLen, 8);
  EXPECT_EQ(level3_->notifyMsgLen, 8);  // the next exit saw it
}

TEST_F(ErrorAnalysis, AnExitAnsweringZeroOrThrowingEndsTheChain) {
  struct Case {
    const char* what;
    int32_t answer;
    bool throws;
  } cases[] = {{"answers 0", 0, false}, {"throws", 1, true}};
  for (const Case& c : cases) {
    level6_->answer = c.answer;
    level6_->throws = c.throws;
    level6_->result.Changes = PYLERRCHG_PROFILE;  // never looked at
    level3_->calls = 0;
    FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
    const PYLERROR& status = call.finish();
    EXPECT_EQ(level6_->calls, 1u) << c.what;
    EXPECT_EQ(level3_->calls, 0u) << c.what;
    EXPECT_EQ(status.Main.ReturnCode, 99u) << c.what;
    level6_->calls = 0;
  }
}

TEST_F(ErrorAnalysis, AnInactiveExitIsNotAsked) {
  for (PylExitNode* node = resolveConnection(server_)->exits.chains[PYLXTYPE_ERROR_ANALYSIS].head;
       node; node = node->next)
    node->state &= ~PYLXNODE_INITIALISED;
  FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
  call.finish();
  EXPECT_EQ(level6_->calls, 0u);
  EXPECT_EQ(level3_->calls, 0u);
  for (PylExitNode* node = resolveConnection(server_)->exits.chains[PYLXTYPE_ERROR_ANALYSIS].head;
       node; node = node->next)
    node->state |= PYLXNODE_INITIALISED;
}

TEST_F(ErrorAnalysis, ACallThatForbidsTheExitIsNotAnalysed) {
  FailedCall call(server_, PYLCALLTYPE_GETREQUEST);
  call.record().DisallowedActions = PYLDISALLOW_ANALYSIS;
  call.finish();
  EXPECT_EQ(level6_->calls, 0u);
}

}  // namespace
}  // namespace pyl::test
