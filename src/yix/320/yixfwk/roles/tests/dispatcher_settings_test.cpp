// The dispatcher's work-queue settings with the report each default or
// older key gives, and the operation mode against servers and clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/tests/model_fixture.h"
#include "roles/dispatcher_settings.h"
#include "threads/tests/worker_test_support.h"

namespace {

using namespace yix_test;
using Mode = yixDispatcherConfig::URDOPMODE;

// Checks how a dispatcher's settings are turned into usable values, mostly through tables of
// cases. The fixture builds a connector with one dispatcher, reads its work-queue settings and
// compares both the values and the exact, ordered list of reports the reading caused. A report is
// expected as its code in decimal followed by the dispatcher's name, so 0x36 for "D" is "54 D".
// The mode tests at the end check the reading of the mode and then, without any configuration,
// which counts of servers and clients it admits.
std::string report(uint32_t code) { return std::to_string(code) + " D"; }

class DispatcherSettingsTest : public ReportingTest {
 protected:
  // Reads the settings of a new dispatcher "D" and gives the reports made.
  std::vector<std::string> read(Pairs pairs, int result, yixfwk::WorkQueueSettings* settings) {
    // The connector lives only until this method returns, yet the tests look at the settings
    // afterwards, so nothing in them may point into the configuration.
    auto top = connector();
    yixDispatcherConfig& config = dispatcher(*top, "D", pairs);
    // The list from taken() keeps growing, so its length here marks where the reports of the
    // reading begin; the earlier ones are cut off below.
    size_t before = taken().size();
    EXPECT_EQ(yixfwk::readWorkQueueSettings(config, settings), result);
    std::vector<std::string> reports = taken();
    reports.erase(reports.begin(), reports.begin() + static_cast<long>(before));
    return reports;
  }
};

struct CountCase {
  const char* written;  // null: not configured
  int used;
  std::vector<std::string> reports;
};

// A number above 64 is clamped and reported with 0x40000037, while a missing or malformed one
// falls back to 8 with 0x36. "00064" counts as malformed although its value would be in range.
TEST_F(DispatcherSettingsTest, TheQueueCountIsClampedOrDefaulted) {
  const CountCase cases[] = {
      {"3", 3, {}},
      {"64", 64, {}},
      {"100", 64, {report(0x40000037)}},
      {nullptr, 8, {report(0x36)}},
      {"many", 8, {report(0x36)}},
      {"-1", 8, {report(0x36)}},
      {"00064", 8, {report(0x36)}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.written ? c.written : "(none)");
    // The cache size may be inherited; the other settings are the
    // dispatcher's own.
    auto top = connector({{"WorkQueueCacheSize", "4096"}});
    yixDispatcherConfig& config =
        dispatcher(*top, "D", {{"WorkQueueName", "WQ"}, {"WorkQueuePersist", "No"}});
    // For null the key is left out altogether, which read() with its fixed pairs could not vary
    // per case.
    if (c.written) yixConfigBuilder::setPair(config, "WorkQueueCount", c.written);
    size_t before = taken().size();
    yixfwk::WorkQueueSettings settings;
    EXPECT_EQ(yixfwk::readWorkQueueSettings(config, &settings), 0);
    EXPECT_EQ(settings.count, c.used);
    EXPECT_EQ(std::string(settings.name), "WQ");
    EXPECT_FALSE(settings.persistent);
    // The dispatcher has no cache size of its own, so 4096 without a 0x38 report shows that the
    // connector's value was found.
    EXPECT_EQ(settings.cacheSize, 4096u);
    std::vector<std::string> reports = taken();
    reports.erase(reports.begin(), reports.begin() + static_cast<long>(before));
    EXPECT_EQ(reports, c.reports);
  }
}

struct QueueCase {
  const char* what;
  Pairs pairs;
  const char* name;
  bool persistent;
  unsigned long cacheSize;
  std::vector<std::string> reports;
};

// The older keys still take effect but each adds a report. "Persist" is "No" because persistence
// defaults to true: a false result proves the key was read.
TEST_F(DispatcherSettingsTest, QueueKeysOlderKeysAndDefaults) {
  const QueueCase cases[] = {
      {"older keys and defaults",
       {{"WorkQueueCount", "1"}, {"StorageQ", "OLD"}, {"Persist", "No"}},
       "OLD",
       false,
       512000,
       {report(0x33), report(0x35), report(0x38)}},
      {"persistence missing",
       {{"WorkQueueCount", "1"}, {"WorkQueueName", "WQ"}, {"WorkQueueCacheSize", "10"}},
       "WQ",
       true,
       10,
       {report(0x34)}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.what);
    yixfwk::WorkQueueSettings settings;
    EXPECT_EQ(read(c.pairs, 0, &settings), c.reports);
    EXPECT_EQ(settings.count, 1);
    EXPECT_EQ(std::string(settings.name), c.name);
    EXPECT_EQ(settings.persistent, c.persistent);
    EXPECT_EQ(settings.cacheSize, c.cacheSize);
  }
}

struct CacheCase {
  const char* written;
  unsigned long used;
  std::vector<std::string> reports;
};

// Unlike the queue count, a size that is too large is not clamped: 9999999999, beyond 32 bits,
// gives the default 512000. "64k" is rejected whole rather than read as 64, and 0 is a valid size.
TEST_F(DispatcherSettingsTest, TheCacheSizeIsAPlainNumberOrDefaulted) {
  const CacheCase cases[] = {
      {"4096", 4096, {}},
      {"0", 0, {}},
      {"-1", 512000, {report(0x38)}},
      {"abc", 512000, {report(0x38)}},
      {"64k", 512000, {report(0x38)}},
      {"", 512000, {report(0x38)}},
      {"9999999999", 512000, {report(0x38)}},
  };
  for (const CacheCase& c : cases) {
    SCOPED_TRACE(c.written);
    yixfwk::WorkQueueSettings settings;
    EXPECT_EQ(read({{"WorkQueueCount", "1"},
                    {"WorkQueueName", "WQ"},
                    {"WorkQueuePersist", "Yes"},
                    {"WorkQueueCacheSize", c.written}},
                   0, &settings),
              c.reports);
    EXPECT_EQ(settings.cacheSize, c.used);
  }
}

TEST_F(DispatcherSettingsTest, NoQueuesNeedNoNameButQueuesDo) {
  yixfwk::WorkQueueSettings settings;
  // With a count of 0 the missing name, persistence and cache size go unreported.
  EXPECT_TRUE(read({{"WorkQueueCount", "0"}}, 0, &settings).empty());
  EXPECT_EQ(settings.count, 0);
  EXPECT_EQ(std::string(settings.name), "");
  // A missing name fails the reading at once: the reports for persistence and cache size, also
  // missing here, do not follow.
  EXPECT_EQ(read({{"WorkQueueCount", "2"}}, -1, &settings),
            std::vector<std::string>{report(0x80000032)});
}

TEST_F(DispatcherSettingsTest, AMissingModeIsReportedAndSynchronousApplies) {
  auto top = connector();
  EXPECT_EQ(yixfwk::readOpMode(dispatcher(*top, "D")), yixDispatcherConfig::Synchronous);
  EXPECT_EQ(taken(), std::vector<std::string>{report(0x31)});
  EXPECT_EQ(yixfwk::readOpMode(dispatcher(*top, "E", {{"OpMode", "Coupled"}})),
            yixDispatcherConfig::Coupled);
  // Still the one report from "D", so a configured mode adds none.
  EXPECT_EQ(taken().size(), 1u);
}

struct ModeCase {
  Mode mode;
  int servers;
  int clients;
  bool fits;
};

// Coupled admits no components and Interlocked no servers, though several clients. Synchronous and
// Asynchronous need at least one component and refuse two clients.
TEST(DispatcherOpMode, TheModeLimitsServersAndClients) {
  const ModeCase cases[] = {
      {yixDispatcherConfig::Coupled, 0, 0, true},
      {yixDispatcherConfig::Coupled, 1, 0, false},
      {yixDispatcherConfig::Coupled, 0, 1, false},
      {yixDispatcherConfig::Interlocked, 0, 3, true},
      {yixDispatcherConfig::Interlocked, 1, 0, false},
      {yixDispatcherConfig::Synchronous, 0, 1, true},
      {yixDispatcherConfig::Synchronous, 2, 0, true},
      {yixDispatcherConfig::Synchronous, 0, 2, false},
      {yixDispatcherConfig::Synchronous, 0, 0, false},
      {yixDispatcherConfig::Asynchronous, 1, 1, true},
      {yixDispatcherConfig::Asynchronous, 0, 2, false},
      {yixDispatcherConfig::Asynchronous, 0, 0, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.servers << " " << c.clients);
    EXPECT_EQ(yixfwk::opModeFits(c.mode, c.servers, c.clients), c.fits);
  }
}

}  // namespace
