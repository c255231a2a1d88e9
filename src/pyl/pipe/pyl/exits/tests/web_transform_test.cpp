// The transformation decision of a send on a client whose web exit may or
// may not provide the transformation.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/exit_registry.h"
#include "core/failure_trace.h"
#include "core/handle_table.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "exits/tests/web_send_fixture.h"
#include "pyl/pyl_service_exit.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/connection_setup.h"
#include "road/message_road.h"
#include "test_exits/exit_log.h"
#include "trailers/service_trailers.h"

namespace pyl::test {
namespace {

std::string fixtureFile() { return testDataFile("road", "connection_setup_fixture.txt"); }

// Drives whole sends through pylCoreSendMessage on a client looked up in the fixture directory.
// Derived fixtures differ in the client and queue they pass to openClient, and with them in the
// transformation service the send finds.
class WebTransformTest : public CoreTest {
 protected:
  // Derived fixtures override this and call openClient themselves instead of this SetUp, so each
  // test opens one client.
  void SetUp() override { openClient("WEBCLIENT", "WCQ@QM1@NET1@MQSeries"); }
  // Opens the client and prepares a send to the queue of its subnet; the
  // subnet decides the transformation service.
  void openClient(const char* name, const char* queue) {
    CoreTest::SetUp();
    // The variables are set before connectionInitialize, which looks the client up through the
    // fixture directory. The final 1 makes setenv replace a value already in the environment.
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", fixtureFile().c_str(), 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    PYLAPPDEF definition{};
    definition.Signature = PYLAPPDEF_SIGNATURE;
    definition.Version = 3;
    copyField(definition.Name, name);
    ASSERT_EQ(connectionInitialize(PYL_ELEMENT_CLIENT, &definition, &handle_), 1)
        << pylContextAccess()->errorStatus.Main.ReturnCode;
    PylExitNode* web = resolveConnection(handle_)->exits.chains[PYLXTYPE_WEB].head;
    ASSERT_NE(web, nullptr);
    log_ = reinterpret_cast<test_exits::ExitLog*>(web->ctl.HandleContext);
    *log_ = test_exits::ExitLog{};
    web_.prepare(handle_, queue, "XF");
    clearErrors();
  }
  // Also runs when an ASSERT stopped openClient half way, hence the checks on the log, the theme
  // and the handle.
  void TearDown() override {
    // When a transformation route is inserted, the send swaps in a new workflow and marks it with
    // this flag. That block is released here; without the flag send.workflow is still the one
    // prepare allocated.
    if (web_.send.flags & PYLSEND_OWNS_WORKFLOW) pylBufferRelease(0, web_.send.workflow);
    if (log_) *log_ = test_exits::ExitLog{};
    pylServiceFreeTrailer(handle_);
    if (web_.theme) pylThemeRelease(pylContextAccess(), handleOf(web_.theme));
    if (handle_) connectionTerminate(handle_);
    // Switches the failure trace off and forgets its ring, so no records carry over into the next
    // test.
    ffdcReset();
    unsetenv("PYLDIREXITS");
  }

  HPYL handle_ = 0;
  test_exits::ExitLog* log_ = nullptr;
  WebSend web_;
};

TEST_F(WebTransformTest, WebTransformAvoidsTheTransformationService) {
  // With this answer the exit counts as the transformer, so the send goes on without needing a
  // service.
  log_->sendActions = PYLSACT_NO_TRANSFORM;
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 1)
      << pylContextAccess()->errorStatus.Main.ReturnCode;
  EXPECT_EQ(log_->slotCalls[2], 1u);
  EXPECT_NE(pylContextAccess()->errorStatus.Main.ReturnCode, PYLRC_TRANSFORM_DISALLOWED);
}

TEST_F(WebTransformTest, FailedWebExitGivesTransformDisallowedWithItsError) {
  // Two results are expected: the exit's PYLRC_EXIT_FAILURE (43) is pushed down to Sub, and
  // PYLRC_TRANSFORM_DISALLOWED (53) takes its place in Main.
  log_->slotResult = 0;
  log_->failReturnCode = PYLRC_EXIT_FAILURE;
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 0);
  EXPECT_EQ(log_->slotCalls[2], 1u);
  const PYLERROR& status = pylContextAccess()->errorStatus;
  EXPECT_EQ(status.Main.ReturnCode, PYLRC_TRANSFORM_DISALLOWED);
  EXPECT_EQ(status.Main.Position, 1);
  // Sub is meaningful only when this status bit is set, so it is asserted before Sub is read.
  ASSERT_TRUE(status.Status & PYLERRSTAT_SUB);
  EXPECT_EQ(status.Sub.ReturnCode, PYLRC_EXIT_FAILURE);
}

TEST_F(WebTransformTest, FailedTransformationLookUpFailsTheSendWithTheExitsError) {
  // The fixture directory knows no format of this name: its exit fails the look-up.
  copyField(web_.message.FormatName, "NOSUCHFMT");
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 0);
  EXPECT_RECORDED(PYLRC_INVALID_COMPONENT, 2);
  // No call was counted: the look-up of the transformation comes before the web exit, and its
  // failure ends the send there.
  EXPECT_EQ(log_->slotCalls[2], 0u);
}

// A client whose subnet names a transformation service.
class TransformServiceTest : public WebTransformTest {
 protected:
  void SetUp() override { openClient("XFORMCLIENT", "XTQ@QM1@NET2@MQSeries"); }
};

// The zeroed log makes the web exit ask for nothing, so it is called once and the decision then
// falls to the subnet's service.
TEST_F(TransformServiceTest, NeededTransformationGoesThroughTheSubnetsService) {
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 1)
      << pylContextAccess()->errorStatus.Main.ReturnCode;
  EXPECT_EQ(log_->slotCalls[2], 1u);
  ASSERT_TRUE(web_.send.flags & PYLSEND_OWNS_WORKFLOW);
  // One route has become two. The service's queue XSQ is put in as route 0 and the original target
  // XTQ moves to route 1, so the message is transformed before it reaches its target.
  ASSERT_EQ(web_.send.workflow->RouteCount, 2u);
  EXPECT_STREQ(pylWorkflowRoute(web_.send.workflow, 0)->TargetQueue, "XSQ@QM1@NET2@MQSeries");
  EXPECT_STREQ(pylWorkflowRoute(web_.send.workflow, 0)->TargetComponent, "XCOMP");
  EXPECT_STREQ(pylWorkflowRoute(web_.send.workflow, 1)->TargetQueue, "XTQ@QM1@NET2@MQSeries");
  EXPECT_STREQ(web_.send.workflow->Service.ServiceName, "XSVC");
  // The send's own workflow is left as it was.
  EXPECT_EQ(web_.workflow->RouteCount, 1u);
}

TEST_F(TransformServiceTest, PutOptionForbiddingTransformationGivesTransformDisallowed) {
  // The refusal must come before any workflow is built: the ownership flag stays clear and
  // send.workflow still points to the prepared one.
  web_.options.Options |= PYLPOPT_NOXFORM;
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 0);
  EXPECT_RECORDED(PYLRC_TRANSFORM_DISALLOWED, 1);
  EXPECT_FALSE(web_.send.flags & PYLSEND_OWNS_WORKFLOW);
  EXPECT_EQ(web_.send.workflow, web_.workflow);
}

TEST_F(TransformServiceTest, WebExitThatTransformsNeedsNoService) {
  // This subnet does have a service, yet the web exit's answer takes precedence and no route is
  // inserted.
  log_->sendActions = PYLSACT_NO_TRANSFORM;
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 1)
      << pylContextAccess()->errorStatus.Main.ReturnCode;
  EXPECT_FALSE(web_.send.flags & PYLSEND_OWNS_WORKFLOW);
  EXPECT_EQ(web_.send.workflow, web_.workflow);
}

// A windows-1252 client whose subnet's transformation service sits on an
// EBCDIC 500 element at a level whose messages the core translates.
class PagedTransformServiceTest : public WebTransformTest {
 protected:
  void SetUp() override {
    openClient("XPAGECLIENT", "XPTQ@QM1@NET4@MQSeries");
    // Binary bytes of a record; 0x81 is no windows-1252 character.
    std::memcpy(web_.data, "\x00\x81\xff\x15", 4);
    // Conversion is on for both tests of this fixture, so bytes left alone in the first one are
    // left alone despite it.
    web_.send.conversion = 1;
  }
};

TEST_F(PagedTransformServiceTest, RecordForTheTransformationServiceGoesInItsOwnPage) {
  ASSERT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 1)
      << pylContextAccess()->errorStatus.Main.ReturnCode;
  ASSERT_TRUE(web_.send.flags & PYLSEND_OWNS_WORKFLOW);
  EXPECT_STREQ(pylWorkflowRoute(web_.send.workflow, 0)->TargetCodePage, "500");
  // Route 0 is in page 500, but the send still uses the caller's buffer: the record goes out
  // untranslated for the service to interpret.
  EXPECT_EQ(web_.send.msgBuffer, web_.data);
  ASSERT_EQ(web_.send.msgLength, 4u);
  // Compared by length because the record begins with a zero byte, where a string comparison would
  // stop.
  EXPECT_EQ(std::memcmp(web_.data, "\x00\x81\xff\x15", 4), 0);
}

TEST_F(PagedTransformServiceTest, TextTheTargetTakesIsTranslatedForItsPage) {
  // A text to the EBCDIC element directly, in a format it takes.
  std::memcpy(web_.data, "caf\xe9", 4);
  PYLWROUTE_4& route = *pylWorkflowRoute(web_.workflow, 0);
  // Keeps the transformation service out, so the only change left to observe is the code page
  // translation.
  route.Flags |= PYLWROUTE_NO_TRANSFORM;
  // prepare sets no code page on the route, so the test supplies the target's own.
  copyField(route.TargetCodePage, "500");
  ASSERT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 1)
      << pylContextAccess()->errorStatus.Main.ReturnCode;
  EXPECT_FALSE(web_.send.flags & PYLSEND_OWNS_WORKFLOW);
  // The translated text lies in another buffer; the caller's data is not what gets sent.
  EXPECT_NE(web_.send.msgBuffer, web_.data);
  EXPECT_NE(web_.send.msgLength, 4u);
}

// A client whose subnet leads to a transformation service that the look-up cannot resolve.
class UnknownTransformServiceTest : public WebTransformTest {
 protected:
  void SetUp() override { openClient("LOSTXFORMCLIENT", "LTQ@QM1@NET3@MQSeries"); }
};

TEST_F(UnknownTransformServiceTest, FailedLookUpFailsTheSendWithTheExitsError) {
  EXPECT_EQ(pylCoreSendMessage(handle_, &web_.send, &web_.message), 0);
  const PYLERROR& status = pylContextAccess()->errorStatus;
  EXPECT_EQ(status.Main.ReturnCode, PYLRC_UNKNOWN_SERVICE);
  // A failed look-up must not be reported as a forbidden transformation, not even in the sub
  // result.
  EXPECT_NE(status.Sub.ReturnCode, PYLRC_TRANSFORM_DISALLOWED);
  // Nothing was swapped in, so TearDown has no extra workflow to release.
  EXPECT_EQ(web_.send.workflow, web_.workflow);
}

}  // namespace
}  // namespace pyl::test
