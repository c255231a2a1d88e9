// The web exits' pass with the recording web exit loaded by the real loader.
#include "exits/web_exits.h"

#include <cstring>
#include <string>

#include "core/handle_table.h"
#include "core/persistent_trailers.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "exits/exits.h"
#include "exits/service_exits.h"
#include "exits/tests/web_send_fixture.h"
#include "pyl/pyl_service_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/exit_log.h"
#include "trailers/send_receive_control.h"
#include "trailers/service_trailers.h"
#include "workflow/workflow.h"

namespace pyl::test {
namespace {

// Each test gets a fresh server connection whose web chain starts with the recording exit, plus a
// prepared send. Tests steer the exit through log_ before the pass and read its counters
// afterwards.
class WebExitsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    PylExitNames names{"pyltestweb"};
    ASSERT_EQ(pylExitInitialize(handle_, nullptr, names, PYL_ELEMENT_SERVER), 1);
    PylExitNode* node = resolveConnection(handle_)->exits.chains[PYLXTYPE_WEB].head;
    ASSERT_NE(node, nullptr);
    // The exit's HandleContext points to its log, so writing through this pointer changes what the
    // loaded exit answers.
    log_ = reinterpret_cast<test_exits::ExitLog*>(node->ctl.HandleContext);
    *log_ = test_exits::ExitLog{};
    web_.prepare(handle_, "IN@QM@NET@MQSeries", "");
    // Drops whatever set-up recorded, so an error a test finds comes from its own pass.
    clearErrors();
  }
  // The log is reached through the exit's own context, so it is reset before pylExitTerminate ends
  // the chain. Trailers and theme are released while the connection still exists.
  void TearDown() override {
    *log_ = test_exits::ExitLog{};
    pylServiceFreeTrailer(handle_);
    pylThemeRelease(pylContextAccess(), handleOf(web_.theme));
    pylExitTerminate(handle_, 0);
    endConnection(handle_);
  }

  HPYL handle_ = 0;
  test_exits::ExitLog* log_ = nullptr;
  WebSend web_;
};

// The service and web passes share one routine: both refuse a missing send
// or message before they touch either, and call no exit.
TEST_F(WebExitsTest, BothSendPassesRefuseAMissingSendOrMessage) {
  struct Case {
    const char* name;
    PylSendControl* send;
    PYLMSG* message;
  };
  for (const Case& c :
       {Case{"no send", nullptr, &web_.message}, Case{"no message", &web_.send, nullptr},
        Case{"neither", nullptr, nullptr}}) {
    EXPECT_EQ(pylWebOnSend(handle_, c.send, c.message), 0) << c.name;
    for (uint32_t phase : {PYLSVC_PHASE0, PYLSVC_PHASE1})
      EXPECT_EQ(pylServiceOnSend(handle_, c.send, c.message, phase), 0)
          << c.name << " phase " << phase;
  }
  // Three cases with one web pass and two service phases each make nine refused calls, and the
  // send slot's counter must still be 0.
  EXPECT_EQ(log_->slotCalls[2], 0u);
}

TEST_F(WebExitsTest, ExitThatTransformsMarksTheFirstRoute) {
  // The log's sendActions is the exit's answer; this one makes the pass set PYLWROUTE_NO_TRANSFORM
  // on route 0.
  log_->sendActions = PYLSACT_NO_TRANSFORM;
  EXPECT_EQ(pylWebOnSend(handle_, &web_.send, &web_.message), 1);
  EXPECT_EQ(log_->slotCalls[2], 1u);
  EXPECT_TRUE(web_.firstRouteFlags() & PYLWROUTE_NO_TRANSFORM);
}

TEST_F(WebExitsTest, ExitWithoutActionsLeavesTheRouteAndItsErrors) {
  // SetUp left the log zeroed, so the exit runs, asks for nothing, and the pass still succeeds.
  EXPECT_EQ(pylWebOnSend(handle_, &web_.send, &web_.message), 1);
  EXPECT_EQ(log_->slotCalls[2], 1u);
  EXPECT_FALSE(web_.firstRouteFlags() & PYLWROUTE_NO_TRANSFORM);
}

TEST_F(WebExitsTest, FailingExitEndsThePassWithItsOwnError) {
  // A slot result of 0 makes the exit fail, and failReturnCode is the code the pass has to leave
  // recorded.
  log_->slotResult = 0;
  log_->failReturnCode = PYLRC_EXIT_FAILURE;
  EXPECT_EQ(pylWebOnSend(handle_, &web_.send, &web_.message), 0);
  EXPECT_RECORDED(PYLRC_EXIT_FAILURE, 77);
  EXPECT_FALSE(web_.firstRouteFlags() & PYLWROUTE_NO_TRANSFORM);
}

TEST_F(WebExitsTest, NativeTargetSkipsAnExitWithoutTheAlwaysOption) {
  // Replaces the PYL_APPTYPE_SERVER that prepare set. Skipping the exit is no failure: the pass
  // returns 1 with no call counted, and the action set below has no effect.
  pylWorkflowRoute(web_.workflow, 0)->Type = PYL_APPTYPE_NATIVE_SERVER;
  log_->sendActions = PYLSACT_NO_TRANSFORM;
  EXPECT_EQ(pylWebOnSend(handle_, &web_.send, &web_.message), 1);
  EXPECT_EQ(log_->slotCalls[2], 0u);
  EXPECT_FALSE(web_.firstRouteFlags() & PYLWROUTE_NO_TRANSFORM);
}

TEST_F(WebExitsTest, PersistentTrailerOfAServiceKeyIsForwardedNotHandedToTheExit) {
  PYLBUFFER kept{0, 4, const_cast<char*>("keep")};
  ASSERT_EQ(pylPersistStore(handle_, web_.theme, PYLPERSIST_KIND_SERVICE, 1, 0, &kept), 1);
  EXPECT_EQ(pylWebOnSend(handle_, &web_.send, &web_.message), 1);
  EXPECT_EQ(log_->slotCalls[2], 1u);
  // The stored data is 4 bytes long, so a greater length shows that the trailer wraps it in
  // something more.
  EXPECT_GT(web_.send.serviceTrailerLength, 4u);
  ASSERT_NE(web_.send.serviceTrailers, nullptr);
  // The string is built with an explicit length, so a zero byte ahead of the data cannot end the
  // search early.
  EXPECT_NE(std::string(web_.send.serviceTrailers, web_.send.serviceTrailerLength).find("keep"),
            std::string::npos);
}

// Web exits begin at interface level 4: a level 3 one is refused when it is
// chained, so the web pass never has to hand out a level 3 record.
TEST(WebExitLevels, Level3WebExitIsRefusedWhenChained) {
  // Stands outside the fixture because WebExitsTest::SetUp insists that chaining succeeds, so this
  // test makes and ends its own connection.
  clearErrors();
  const HPYL handle = newConnection(PYL_ELEMENT_SERVER);
  PylExitNames names{"pyltestweb3"};
  EXPECT_EQ(pylExitInitialize(handle, nullptr, names, PYL_ELEMENT_SERVER), 0);
  EXPECT_RECORDED(PYLRC_CONFIG_ERROR, 9);
  EXPECT_EQ(resolveConnection(handle)->exits.chains[PYLXTYPE_WEB].head, nullptr);
  pylExitTerminate(handle, 0);
  endConnection(handle);
}

}  // namespace
}  // namespace pyl::test
