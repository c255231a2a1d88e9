// The connection's kept service workflow: a request of a new theme takes it
// while the directory is unchanged.
#include <algorithm>
#include <cstring>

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
  // The directory's service calls so far, after a look-up that succeeds.
  uint32_t callsAfter(const char* name, uint32_t replyFlag) {
    EXPECT_EQ(getService(name, replyFlag), 1) << name;
    return serviceCalls();
  }
  const PYLWROUTE_4& replyRoute() {
    const PYLWFLOW_5& workflow = *theme_.requestWorkflow;
    return *pylWorkflowRoute(&workflow, workflow.RouteCount - 1);
  }
  PylTheme theme_{};
  PYLSMCTRL_3 smCtrl_{};
};

TEST_F(ServiceWorkflowCacheTest, NewThemeTakesTheKeptWorkflowUntilTheCountMoves) {
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  const uint32_t routes = theme_.requestWorkflow->RouteCount;
  smCtrl_.EteStyle = 0;
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  EXPECT_EQ(theme_.requestWorkflow->RouteCount, routes);
  EXPECT_EQ(smCtrl_.EteStyle, 7u);
  EXPECT_STREQ(replyRoute().TargetComponent, "$$Client");
  ++control().modCount;
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 2u);
}

TEST_F(ServiceWorkflowCacheTest, OtherServiceOrReplyFlagIsLookedUp) {
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  EXPECT_EQ(callsAfter("PAYMENTS", 1), 2u);
  EXPECT_EQ(theme_.requestWorkflow->RouteCount, 1u);
  EXPECT_EQ(callsAfter("PAYMENTS", 1), 2u);
  EXPECT_EQ(callsAfter("LEDGER", 1), 3u);
}

TEST_F(ServiceWorkflowCacheTest, ReplyRouteIsTheConnectionsAtTheTake) {
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  EXPECT_STREQ(replyRoute().TargetQueue, "CLQ@QM1@SUBNETA@MQSeries");
  copyField(connection().exits.details.InputQueue, "CLQ2@QM1@SUBNETA@MQSeries");
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  EXPECT_STREQ(replyRoute().TargetQueue, "CLQ2@QM1@SUBNETA@MQSeries");
}

TEST_F(ServiceWorkflowCacheTest, KeptNoLongerThanTheFormatCacheExpiry) {
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  connection().timeSeconds += 900;
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 1u);
  connection().timeSeconds += 1;
  EXPECT_EQ(callsAfter("PAYMENTS", 0), 2u);
}

// The kept copy goes into a block the thread may have written before: its
// room behind the routes still reads as zeros, with the reply route filled
// afresh or copied.
TEST_F(ServiceWorkflowCacheTest, KeptCopyHoldsNothingBehindItsRoutes) {
  for (const uint32_t replyFlag : {0u, 1u}) {
    EXPECT_EQ(getService("PAYMENTS", replyFlag), 1) << replyFlag;
    const uint32_t size = libraryBlock(theme_.requestWorkflow)->size;
    ASSERT_GT(size, pylWorkflowSize5(theme_.requestWorkflow->RouteCount));
    // The thread's next block of that size is one written all over.
    pylBufferRelease(0, theme_.requestWorkflow);
    theme_.requestWorkflow = nullptr;
    void* written = nullptr;
    ASSERT_EQ(pylBufferAlloc(handle_, PYL_BLOCK_CONTEXT, size, &written), 1);
    std::memset(written, 0xA5, size);
    pylBufferRelease(0, written);
    EXPECT_EQ(callsAfter("PAYMENTS", replyFlag), replyFlag + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(theme_.requestWorkflow);
    const size_t used = pylWorkflowSize5(theme_.requestWorkflow->RouteCount);
    EXPECT_EQ(std::count(bytes + used, bytes + size, 0), static_cast<long>(size - used))
        << replyFlag;
    EXPECT_EQ(std::count(bytes, bytes + used, 0xA5), 0) << replyFlag;
  }
}

TEST_F(ServiceWorkflowCacheTest, FailedLookUpIsAskedForEveryTime) {
  EXPECT_EQ(getService("NOSUCH", 0), 0);
  EXPECT_EQ(getService("NOSUCH", 0), 0);
  EXPECT_EQ(serviceCalls(), 2u);
}

}  // namespace
}  // namespace pyl::test
