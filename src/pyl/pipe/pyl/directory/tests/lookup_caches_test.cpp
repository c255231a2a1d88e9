// The workflow cache of a theme and the message-format cache of a
// connection, counting the fixture exit's calls.
#include <string>

#include "core/buffer_blocks.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "directory/lookup_caches.h"
#include "directory/tests/directory_fixture.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class WorkflowCacheTest : public DirectoryFixtureTest {
 protected:
  // The input queue and element name are needed for the reply route that a look-up appends to the
  // workflow.
  void SetUp() override {
    DirectoryFixtureTest::SetUp();
    copyField(connection().exits.details.InputQueue, "CLQ@QM1@SUBNETA@MQSeries");
    copyField(connection().elementName, "CLIENT1");
    ASSERT_TRUE(loadDirectory());
  }
  void TearDown() override {
    // The theme holds the cached workflow from one look-up to the next, so the last one is still
    // there to release when the test ends.
    if (theme_.requestWorkflow) pylBufferRelease(0, theme_.requestWorkflow);
    DirectoryFixtureTest::TearDown();
  }
  int32_t getService(const char* name, uint32_t replyFlag) {
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
    copyField(service.ServiceName, name);
    return pylCacheGetService(handle_, &service, replyFlag, &smCtrl_, &theme_);
  }
  int32_t getBridgeRoute(const char* queue, uint32_t putFlags) {
    PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
    copyField(service.ServiceName, "FORWARDED");
    return pylCacheGetBridgeRoute(handle_, &service, 0, &smCtrl_, &theme_, queue, "FARSRV",
                                  putFlags);
  }
  uint32_t serviceCalls() { return control().calls[PYLXDIR_SERVICE]; }
  PylTheme theme_{};
  PYLSMCTRL_3 smCtrl_{};
};

TEST_F(WorkflowCacheTest, SameServiceInAnyCaseIsAnsweredFromTheTheme) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  // Cleared so that the 7 below can only come from the second, cached answer: the cache must
  // restore the control block as well as the workflow.
  smCtrl_.EteStyle = 0;
  ASSERT_EQ(getService("payments", 0), 1);
  EXPECT_EQ(serviceCalls(), 1u);
  EXPECT_EQ(smCtrl_.EteStyle, 7u);
}

// The kept workflow serves one service with one reply flag. Changing either asks the exit again,
// so the calls go 1, 2, 3. With flag 1 the reply route is left out, and PAYMENTS has 1 route in
// place of 2.
TEST_F(WorkflowCacheTest, OtherReplyFlagOrServiceIsLookedUp) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  ASSERT_EQ(getService("PAYMENTS", 1), 1);
  EXPECT_EQ(serviceCalls(), 2u);
  EXPECT_EQ(theme_.requestWorkflow->RouteCount, 1u);
  ASSERT_EQ(getService("LEDGER", 1), 1);
  EXPECT_EQ(serviceCalls(), 3u);
}

TEST_F(WorkflowCacheTest, FailedLookUpLeavesTheCacheAsItWas) {
  ASSERT_EQ(getService("PAYMENTS", 0), 1);
  const PYLWFLOW_5* cached = theme_.requestWorkflow;
  EXPECT_EQ(getService("NOSUCH", 0), 0);
  // The same pointer shows that the failed look-up neither released nor replaced the workflow.
  EXPECT_EQ(theme_.requestWorkflow, cached);
}

TEST_F(WorkflowCacheTest, RequestWithoutABridgeStillHasTheRouteAndTheReply) {
  // No bridge leads to SUBNETC, which is not an error here. The workflow is the route made from
  // the caller's queue, followed by the reply route.
  ASSERT_EQ(getBridgeRoute("FARQ@QM9@SUBNETC@MQSeries", 0), 1);
  const PYLWFLOW_5& workflow = *theme_.requestWorkflow;
  ASSERT_EQ(workflow.RouteCount, 2u);
  const PYLWROUTE_4& route = *pylWorkflowRoute(&workflow, 0);
  EXPECT_EQ(route.Type, PYL_APPTYPE_BRIDGE);
  EXPECT_STREQ(route.TargetQueue, "FARQ@QM9@SUBNETC@MQSeries");
  EXPECT_EQ(route.TargetRelease, 320);
  EXPECT_STREQ(route.TargetCodePage, "0");
  EXPECT_STREQ(pylWorkflowRoute(&workflow, 1)->TargetComponent, "$$Client");
}

TEST_F(WorkflowCacheTest, ResponseThroughABridgeEndsWithTheRoute) {
  // The bridge comes first and the caller's target second. A response expects no answer, so no
  // reply route follows and the count is again 2.
  ASSERT_EQ(getBridgeRoute("FARQ@QM9@SUBNETB@MQSeries", PYLCACHE_RESPONSE), 1);
  const PYLWFLOW_5& workflow = *theme_.requestWorkflow;
  ASSERT_EQ(workflow.RouteCount, 2u);
  EXPECT_STREQ(pylWorkflowRoute(&workflow, 0)->TargetElement, "BRIDGE1");
  EXPECT_STREQ(pylWorkflowRoute(&workflow, 1)->TargetElement, "FARSRV");
}

class FormatCacheTest : public DirectoryFixtureTest {
 protected:
  void SetUp() override {
    DirectoryFixtureTest::SetUp();
    ASSERT_TRUE(loadDirectory());
    // Four places and ten minutes of retention; the expiry is three times that, 30 minutes. The
    // sizes are set before enabling, which creates the table.
    configureFormatCache(connection().directory.formatCache, 4, 10);
    ASSERT_EQ(pylCacheMsgEnable(handle_), 1);
    at(0);
  }
  void TearDown() override {
    pylCacheMsgDisable(handle_);
    DirectoryFixtureTest::TearDown();
  }
  // Sets the connection's clock to the minute.
  void at(uint32_t minutes) {
    // Counts from an arbitrary start, so at(11) is 1000660 seconds. The milliseconds are zeroed so
    // that a test can step just past a limit.
    connection().timeSeconds = static_cast<int32_t>(1000000 + minutes * 60);
    connection().timeMillis = 0;
  }
  int32_t get(const char* format, uint32_t check = 0) {
    return pylCacheGetMsgDtl(handle_, format, &details_, nullptr, check);
  }
  uint32_t formatCalls() { return control().calls[PYLXDIR_MSG_FORMAT]; }
  PYLMSGFMTDTL details_{};
};

TEST_F(FormatCacheTest, SecondGetIsAnsweredWithoutTheDirectory) {
  ASSERT_EQ(get("ORDERS"), 1);
  ASSERT_EQ(get("orders  "), 1);
  EXPECT_EQ(formatCalls(), 1u);
  EXPECT_EQ(details_.SendRequest, 9u);
}

TEST_F(FormatCacheTest, NamesInAnyCaseFindTheirOneEntry) {
  for (const char* format : {"F1", "ORDERS", "F3"}) ASSERT_EQ(get(format), 1);
  struct Case {
    const char* format;
    uint32_t sendRequest;
  };
  for (const Case& c : {Case{"ORDERS", 9}, Case{"orders", 9}, Case{"oRDERS ", 9}, Case{"F3", 0},
                        Case{"f1", 0}, Case{"Orders", 9}}) {
    // Emptied each time, so a 9 cannot be left over from the get before.
    details_ = PYLMSGFMTDTL{};
    ASSERT_EQ(get(c.format), 1) << c.format;
    EXPECT_EQ(details_.SendRequest, c.sendRequest) << c.format;
  }
  EXPECT_EQ(formatCalls(), 3u);
  uint32_t used = 0;
  for (uint32_t i = 0; i < connection().directory.formatCache.entryCount; ++i)
    used += connection().directory.formatCache.table[i].inUse;
  // Six more spellings added no entry: there is still one for each of the three formats.
  EXPECT_EQ(used, 3u);
}

TEST_F(FormatCacheTest, CheckingTheOutputListAsksAfresh) {
  ASSERT_EQ(get("ORDERS"), 1);
  ASSERT_EQ(get("ORDERS", 1), 1);
  ASSERT_EQ(get("ORDERS", 1), 1);
  // A get with the check set goes to the directory even when the format is kept, so the calls are
  // 1 + 1 + 1. The plain get after it is served from the cache again.
  EXPECT_EQ(formatCalls(), 3u);
  ASSERT_EQ(get("ORDERS"), 1);
  EXPECT_EQ(formatCalls(), 3u);
}

// Use does not prolong an entry's life, which is counted from its loading. At exactly 30 minutes
// it is still served, and one millisecond later it is loaded again.
TEST_F(FormatCacheTest, EntryUsedEveryMinuteExpiresThirtyMinutesAfterLoading) {
  ASSERT_EQ(get("ORDERS"), 1);
  for (uint32_t minute = 1; minute <= 30; ++minute) {
    at(minute);
    ASSERT_EQ(get("ORDERS"), 1);
  }
  EXPECT_EQ(formatCalls(), 1u);
  connection().timeMillis = 1;
  ASSERT_EQ(get("ORDERS"), 1);
  EXPECT_EQ(formatCalls(), 2u);
}

// Being idle past the 10 minutes does not expire an entry by itself, so minute 11 is still a hit.
// At minute 22 ORDERS has been idle for 11 minutes again, and adding INVOICES clears it out. The
// calls are ORDERS, INVOICES and ORDERS once more.
TEST_F(FormatCacheTest, IdleEntryIsServedUntilAnotherFormatIsAdded) {
  ASSERT_EQ(get("ORDERS"), 1);
  at(11);
  ASSERT_EQ(get("ORDERS"), 1);
  EXPECT_EQ(formatCalls(), 1u);
  at(22);
  ASSERT_EQ(get("INVOICES"), 1);
  ASSERT_EQ(get("ORDERS"), 1);
  EXPECT_EQ(formatCalls(), 3u);
}

TEST_F(FormatCacheTest, FullTableEvictsTheEntryLoadedFirst) {
  for (const char* format : {"F1", "F2", "F3", "F4"}) ASSERT_EQ(get(format), 1);
  ASSERT_EQ(get("F5"), 1);
  EXPECT_EQ(formatCalls(), 5u);
  // The four newest are all still there, so F5 took the place of F1 and of nothing else.
  for (const char* format : {"F2", "F3", "F4", "F5"}) ASSERT_EQ(get(format), 1);
  EXPECT_EQ(formatCalls(), 5u);
  ASSERT_EQ(get("F1"), 1);
  EXPECT_EQ(formatCalls(), 6u);
}

TEST_F(FormatCacheTest, FailedLookUpLeavesItsEntryFree) {
  EXPECT_EQ(get("NOFORMAT"), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_MSGFORMAT);
  for (uint32_t i = 0; i < connection().directory.formatCache.entryCount; ++i)
    EXPECT_EQ(connection().directory.formatCache.table[i].inUse, 0u);
}

// The entry is stamped later than the clock now reads. Such an age counts as never, which is past
// every limit, so the format is loaded again.
TEST_F(FormatCacheTest, ClockSetBackExpiresTheEntry) {
  at(10);
  ASSERT_EQ(get("ORDERS"), 1);
  at(5);
  ASSERT_EQ(get("ORDERS"), 1);
  EXPECT_EQ(formatCalls(), 2u);
}

TEST_F(FormatCacheTest, DisableEmptiesTheCache) {
  ASSERT_EQ(get("ORDERS"), 1);
  pylCacheMsgDisable(handle_);
  EXPECT_EQ(connection().directory.formatCache.table, nullptr);
  // The cache must be enabled again after a disable, as the table is gone, and the entries do not
  // come back with it.
  ASSERT_EQ(pylCacheMsgEnable(handle_), 1);
  ASSERT_EQ(get("ORDERS"), 1);
  EXPECT_EQ(formatCalls(), 2u);
}

struct AgeCase {
  PylStamp stamp, now, age;
};

class StampAgeTest : public ::testing::TestWithParam<AgeCase> {};

TEST_P(StampAgeTest, IsTheDifferenceOrNever) {
  const PylStamp age = stampAge(GetParam().stamp, GetParam().now);
  EXPECT_EQ(age.seconds, GetParam().age.seconds);
  EXPECT_EQ(age.millis, GetParam().age.millis);
}

// Serves both as a stamp that was not set and as an age beyond any limit.
constexpr PylStamp kNever{0xFFFFFFFF, 0xFFFFFFFF};
// From 10.500 to 12.200 a second is borrowed: 1200 - 500 gives 700 milliseconds and leaves 1
// second. A stamp later than now, or an unset one on either side, gives kNever and not a wrapped
// difference.
INSTANTIATE_TEST_SUITE_P(Cases, StampAgeTest,
                         ::testing::Values(AgeCase{{10, 500}, {12, 200}, {1, 700}},
                                           AgeCase{{10, 500}, {10, 500}, {0, 0}},
                                           AgeCase{{10, 500}, {10, 400}, kNever},
                                           AgeCase{kNever, {10, 0}, kNever},
                                           AgeCase{{10, 0}, kNever, kNever}));

// Fewer than 4 entries become 4 and less than 5 minutes becomes 5, so 3 minutes gives 300 seconds.
// The expiry follows the corrected retention, three times 300 being 900. Larger values are taken
// as they are.
TEST(FormatCacheConfig, MinimumsApply) {
  PylFormatCache cache{};
  configureFormatCache(cache, 2, 3);
  EXPECT_EQ(cache.entryCount, 4u);
  EXPECT_EQ(cache.retention.seconds, 300u);
  EXPECT_EQ(cache.expiry.seconds, 900u);
  configureFormatCache(cache, 5, 10);
  EXPECT_EQ(cache.entryCount, 5u);
  EXPECT_EQ(cache.expiry.seconds, 1800u);
}

}  // namespace
}  // namespace pyl::test
