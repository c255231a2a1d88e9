// The connection's kept service workflow: a request of a new theme takes it
// while the directory is unchanged.
#include "core/buffer_blocks.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "directory/lookup_caches.h"
#include "directory/tests/directory_fixture.h"

namespace pyl::test {
namespace {

class ServiceWorkflowCacheTest : public DirectoryFixtureTest {
 protected:
  void SetUp() override {
    DirectoryFixtureTest::SetUp();
    copyField(connection().exits.details.InputQueue, "CLQ@QM1@SUBNETA@MQSeries");
    copyField(connection().elementName, "CLIENT1");
    configureFormatCache(connection().directory.formatCache, 0, 5);  // expiry 15 minutes
    ASSERT_TRUE(loadDirectory());
  }
  void TearDown() override {
    if (theme_.requestWorkflow) pylBufferRelease(0, theme_.requestWorkflow);
    DirectoryFixtureTest::TearDown();
  }
  // The service's workflow in a new theme, as every request of a client has.
  int32_t getService(const char* name, uint32_t replyFlag) {
    if (theme_.requestWorkflow) pylBufferRelease(0, theme_.requestWorkflow);
    theme_ = PylTheme{};
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
    copyField(service.ServiceName, name);
    return pylCacheGetService(handle_, &service, replyFlag, &smCtrl_, &theme_);
  }
  uint32_t serviceCalls() { return control().calls[PYLXDIR_SERVICE]; }
  const PYLWROUTE_4& replyRoute() {
    const PYLWFLOW_5& workflow = *theme_.requestWorkflow;
    return *pylWorkflowRoute(&workflow, workflow.RouteCount - 1);
  }
  PylTheme theme_{};
  PYLSMCTRL_3 smCtrl_{};
};

TEST_F(ServiceWorkflowCacheTest, NewThemeTakesTheKeptWorkflowUntilTheCountMoves) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  const uint32_t routes = theme_.requestWorkflow->RouteCount;
  smCtrl_.EteStyle = 0;
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  EXPECT_EQ(serviceCalls(), 1u);
  EXPECT_EQ(theme_.requestWorkflow->RouteCount, routes);
  EXPECT_EQ(smCtrl_.EteStyle, 7u);
  EXPECT_STREQ(replyRoute().TargetComponent, "$$Client");
  ++control().modCount;
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  EXPECT_EQ(serviceCalls(), 2u);
}

TEST_F(ServiceWorkflowCacheTest, OtherServiceOrReplyFlagIsLookedUp) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  ASSERT_EQ(getService("PAYMENTS", 1), 1);
  EXPECT_EQ(serviceCalls(), 2u);
  EXPECT_EQ(theme_.requestWorkflow->RouteCount, 1u);
  ASSERT_EQ(getService("PAYMENTS", 1), 1);
  EXPECT_EQ(serviceCalls(), 2u);
  ASSERT_EQ(getService("LEDGER", 1), 1);
  EXPECT_EQ(serviceCalls(), 3u);
}

TEST_F(ServiceWorkflowCacheTest, ReplyRouteIsTheConnectionsAtTheTake) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  EXPECT_STREQ(replyRoute().TargetQueue, "CLQ@QM1@SUBNETA@MQSeries");
  copyField(connection().exits.details.InputQueue, "CLQ2@QM1@SUBNETA@MQSeries");
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  EXPECT_EQ(serviceCalls(), 1u);
  EXPECT_STREQ(replyRoute().TargetQueue, "CLQ2@QM1@SUBNETA@MQSeries");
}

TEST_F(ServiceWorkflowCacheTest, KeptNoLongerThanTheFormatCacheExpiry) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  connection().timeSeconds += 900;
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  EXPECT_EQ(serviceCalls(), 1u);
  connection().timeSeconds += 1;
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  EXPECT_EQ(serviceCalls(), 2u);
}

TEST_F(ServiceWorkflowCacheTest, FailedLookUpIsAskedForEveryTime) {
  EXPECT_EQ(getService("NOSUCH", 0), 0);
  EXPECT_EQ(getService("NOSUCH", 0), 0);
  EXPECT_EQ(serviceCalls(), 2u);
}

}  // namespace
}  // namespace pyl::test
