// The route cache over the loopback transport, with the process clock moved
// by the tests.
#include <cstdlib>
#include <vector>

#include "core/route_handles.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/tests/loopback_fixture.h"
#include "routes/transport_manager.h"

namespace pyl::test {
namespace {

// Gives each test an enabled cache with a limit of four entries and five minutes' retention, on a
// clock that stands still until the test moves now_.
class RouteCacheTest : public LoopbackTest {
 protected:
  void SetUp() override {
    LoopbackTest::SetUp();
    // The function reads now_ at each call, so assigning to the member moves the time for the
    // whole process.
    osl::setClockForTesting([this] { return osl::WallTime{now_, 0}; });
    // Comes before the enable, which builds the table from the entry count set here. The
    // connection is stamped in between, so that it already carries the test's time.
    configureRouteCache(connection(), cacheSettings(4, 5));
    stampConnectionTime(connection());
    ASSERT_EQ(pylCacheRouteEnable(handle_), 1);
  }
  void TearDown() override {
    // The base teardown still runs on the test clock. The clock is put back afterwards, while the
    // fixture whose member it reads still exists.
    LoopbackTest::TearDown();
    osl::setClockForTesting({});
  }
  PylConnection& connection() { return *resolveConnection(handle_); }

  // Moves the clock and starts a send, which stamps the connection.
  void advance(int64_t seconds) {
    now_ += seconds;
    stampConnectionTime(connection());
  }
  // Looks up a server target through a workflow with a single route and returns the handle, which
  // is either the cached one or that of a newly opened route. A failed lookup is reported here,
  // and the test goes on with handle 0.
  HSTOREQ find(const std::string& queue) {
    PYLWFLOW_5 workflow{};
    workflow.Version = 5;
    workflow.RouteCount = 1;
    workflow.Routes[0].Type = PYL_APPTYPE_SERVER;
    copyField(workflow.Routes[0].TargetQueue, (queue + "@QM1@NET1@MQSeries").c_str());
    HSTOREQ route = 0;
    EXPECT_EQ(pylCacheRouteFind(handle_, &workflow, &route), 1);
    return route;
  }
  // Access flags of 0 accept only an enabled route, so closed and disabled handles both count as
  // not open. The errors are cleared because a failed probe is an expected answer here.
  bool isOpen(HSTOREQ route) {
    PylRoute* block = nullptr;
    bool open = pylRouteAccess(handle_, route, 0, &block) == 1;
    clearErrors();
    return open;
  }

  int64_t now_ = 1'700'000'000;
};

TEST_F(RouteCacheTest, FoundRouteIsReused) {
  HSTOREQ first = find("TARGET.A");
  // Ten seconds, well within the five minutes, so the second lookup must hit the entry.
  advance(10);
  EXPECT_EQ(find("TARGET.A"), first);
  EXPECT_NE(find("TARGET.B"), first);
}

TEST_F(RouteCacheTest, FifthTargetEvictsTheLeastRecentlyUsed) {
  std::vector<HSTOREQ> routes;
  for (const char* q : {"T1", "T2", "T3", "T4"}) {
    routes.push_back(find(q));
    advance(1);
  }
  // Last uses, in seconds from the start: T2 at 1, T3 at 2, T4 at 3 and T1 again at 4. T5 comes at
  // 5, when all four entries are taken, so T2 goes although T1 was added earlier.
  find("T1");  // T2 is now the least recently used
  advance(1);
  find("T5");
  EXPECT_TRUE(isOpen(routes[0]));
  EXPECT_FALSE(isOpen(routes[1]));
  EXPECT_TRUE(isOpen(routes[2]));
}

TEST_F(RouteCacheTest, EntriesOlderThanTheRetentionGoWhenAnotherIsAdded) {
  HSTOREQ old = find("OLD.Q");
  // OLD.Q is now 300 seconds old, equal to the retention, and survives the adding of FRESH.Q. One
  // second later it is too old, but it goes only when NEW.Q is added.
  advance(5 * 60);
  find("FRESH.Q");
  EXPECT_TRUE(isOpen(old)) << "exactly the retention is not older than it";
  advance(1);
  // FRESH.Q is in the table already, so neither lookup adds an entry.
  EXPECT_EQ(find("FRESH.Q"), find("FRESH.Q"));
  EXPECT_TRUE(isOpen(old)) << "expiry is checked only when an entry is added";
  find("NEW.Q");
  EXPECT_FALSE(isOpen(old));
}

TEST_F(RouteCacheTest, LastUseAheadOfNowCountsAsOldest) {
  HSTOREQ ahead = find("AHEAD.Q");
  // The clock goes back, leaving AHEAD.Q with a last use 60 seconds in the future. It is dropped
  // when OTHER.Q is added, though the table is not full and the retention has not passed.
  now_ -= 60;
  stampConnectionTime(connection());
  find("OTHER.Q");
  EXPECT_FALSE(isOpen(ahead));
}

TEST_F(RouteCacheTest, DisabledCacheIsEnabledAgain) {
  HSTOREQ cached = find("CACHED.Q");
  pylCacheRouteDisable(handle_);
  // The cache is a member of the connection, so this reference shows its state both after the
  // disable and after the new enable.
  PylRouteCache& cache = connection().routeCache;
  EXPECT_EQ(cache.routesDisabled, 1);
  EXPECT_EQ(cache.table, nullptr);
  EXPECT_EQ(cache.inputRoute, 0u);
  EXPECT_FALSE(isOpen(cached));
  ASSERT_EQ(pylCacheRouteEnable(handle_), 1);
  EXPECT_EQ(cache.routesDisabled, 0);
  EXPECT_NE(cache.table, nullptr);
  // Enabling does more than build a table: it also opens the input route again, whose handle the
  // disable had set to 0.
  EXPECT_TRUE(isOpen(cache.inputRoute));
  EXPECT_NE(find("CACHED.Q"), 0u);
}

TEST_F(RouteCacheTest, QueueDeleteEnablesADisabledCache) {
  openQueue("DOOMED.Q", 0x3);
  pylCacheRouteDisable(handle_);
  // The delete turns the cache on again as a side effect, with no call to pylCacheRouteEnable.
  ASSERT_EQ(pylQueueDelete(handle_, "DOOMED.Q@QM1@NET1@MQSeries", 0), 1);
  EXPECT_EQ(connection().routeCache.routesDisabled, 0);
}

TEST_F(RouteCacheTest, DisableKeepsStorageQueuesAsDisabledHandles) {
  HSTOREQ storage = openQueue("KEPT.Q", 0x3);
  pylCacheRouteDisable(handle_);
  PylRoute* block = nullptr;
  // The handle survives the disable but is refused unless the caller accepts disabled routes. Its
  // open options are then 0, so no access bits are left on it.
  EXPECT_EQ(pylRouteAccess(handle_, storage, 0, &block), 0);
  EXPECT_RECORDED(PYLRC_HANDLE_BROKEN, 3);
  EXPECT_EQ(pylRouteAccess(handle_, storage, PYLROUTE_ACCEPT_DISABLED, &block), 1);
  EXPECT_EQ(block->openOptions, 0u);
}

TEST_F(RouteCacheTest, EmptyTableIsAnInternalCacheError) {
  pylCacheRouteDisable(handle_);
  // The count takes effect when the table is built, so it is changed while the cache is disabled.
  // The enable still succeeds with no entries, and the failure shows only at the first lookup.
  connection().routeCache.entryCount = 0;
  ASSERT_EQ(pylCacheRouteEnable(handle_), 1);
  PYLWFLOW_5 workflow{};
  workflow.RouteCount = 1;
  copyField(workflow.Routes[0].TargetQueue, "Q@QM1@NET1@MQSeries");
  HSTOREQ route = 0;
  EXPECT_EQ(pylCacheRouteFind(handle_, &workflow, &route), 0);
  EXPECT_RECORDED(PYLRC_CACHE_FAILURE, 0);
}

// A null pointer leaves the environment variable unset; the two numbers are the settings expected
// in the end.
struct SettingCase {
  const char* size;
  const char* retain;
  uint32_t entries;
  uint32_t minutes;
};

class CacheSettingsTest : public ::testing::TestWithParam<SettingCase> {
 protected:
  void TearDown() override {
    // The environment belongs to the process, so a value left behind would reach the next case.
    unsetenv("PYLCACHESIZE");
    unsetenv("PYLCACHERETAIN");
  }
};

TEST_P(CacheSettingsTest, HaveTheirMinimaAndBounds) {
  const SettingCase& c = GetParam();
  if (c.size) setenv("PYLCACHESIZE", c.size, 1);
  if (c.retain) setenv("PYLCACHERETAIN", c.retain, 1);
  // The defaults 7 and 9 differ from the minima 4 and 5, so a result shows whether a value was
  // replaced or raised.
  PylCacheSettings settings = cacheSettings(7, 9);
  EXPECT_EQ(settings.entries, c.entries);
  EXPECT_EQ(settings.retainMinutes, c.minutes);
}

// "2" and "3" are raised to 4 and 5, while "-1" and "abc" give way to the defaults. The retention
// is capped at UINT32_MAX / 60 = 71,582,788 minutes, because it is later held in seconds: times 60
// that is 4,294,967,280, which still fits 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, CacheSettingsTest,
                         ::testing::Values(SettingCase{nullptr, nullptr, 7, 9},
                                           SettingCase{"2", "3", 4, 5}, SettingCase{"5", "5", 5, 5},
                                           SettingCase{"10", "10", 10, 10},
                                           SettingCase{"4294967295", "4294967295",
                                                       PYL_CACHE_MAX_ENTRIES, UINT32_MAX / 60},
                                           SettingCase{"-1", "abc", 7, 9}));

TEST(RouteCacheConfigure, RetentionIsHeldInSeconds) {
  PylConnection connection{};
  configureRouteCache(connection, {4, 10});
  EXPECT_EQ(connection.routeCache.retainSeconds, 600u);
  EXPECT_EQ(connection.routeCache.entryCount, 4u);
}

}  // namespace
}  // namespace pyl::test
