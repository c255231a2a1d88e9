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

std::string report(uint32_t code) { return std::to_string(code) + " D"; }

struct SettingsCase {
  const char* what;
  Pairs pairs;
  int result;
  int count;
  const char* name;
  bool persistent;
  unsigned long cacheSize;
  std::vector<std::string> reports;
};

class DispatcherSettingsTest : public ReportingTest {};

TEST_F(DispatcherSettingsTest, WorkQueueSettingsAndTheirReports) {
  const Pairs full = {
      {"WorkQueueName", "WQ"}, {"WorkQueuePersist", "No"}, {"WorkQueueCacheSize", "4096"}};
  const SettingsCase cases[] = {
      {"all given",
       {{"WorkQueueCount", "3"},
        {"WorkQueueName", "WQ"},
        {"WorkQueuePersist", "No"},
        {"WorkQueueCacheSize", "4096"}},
       0,
       3,
       "WQ",
       false,
       4096,
       {}},
      {"above the maximum",
       {{"WorkQueueCount", "100"},
        {"WorkQueueName", "WQ"},
        {"WorkQueuePersist", "Yes"},
        {"WorkQueueCacheSize", "1"}},
       0,
       64,
       "WQ",
       true,
       1,
       {report(0x40000037)}},
      {"count missing", full, 0, 8, "WQ", false, 4096, {report(0x36)}},
      {"count not a number",
       {{"WorkQueueCount", "many"},
        {"WorkQueueName", "WQ"},
        {"WorkQueuePersist", "No"},
        {"WorkQueueCacheSize", "4096"}},
       0,
       8,
       "WQ",
       false,
       4096,
       {report(0x36)}},
      {"count negative",
       {{"WorkQueueCount", "-1"},
        {"WorkQueueName", "WQ"},
        {"WorkQueuePersist", "No"},
        {"WorkQueueCacheSize", "4096"}},
       0,
       8,
       "WQ",
       false,
       4096,
       {report(0x36)}},
      {"count too long",
       {{"WorkQueueCount", "00064"},
        {"WorkQueueName", "WQ"},
        {"WorkQueuePersist", "No"},
        {"WorkQueueCacheSize", "4096"}},
       0,
       8,
       "WQ",
       false,
       4096,
       {report(0x36)}},
      {"no queues need no name", {{"WorkQueueCount", "0"}}, 0, 0, "", true, 512000, {}},
      {"name missing", {{"WorkQueueCount", "2"}}, -1, 2, "", true, 512000, {report(0x80000032)}},
      {"older keys and defaults",
       {{"WorkQueueCount", "1"}, {"StorageQ", "OLD"}, {"Persist", "No"}},
       0,
       1,
       "OLD",
       false,
       512000,
       {report(0x33), report(0x35), report(0x38)}},
      {"persistence missing",
       {{"WorkQueueCount", "1"}, {"WorkQueueName", "WQ"}, {"WorkQueueCacheSize", "10"}},
       0,
       1,
       "WQ",
       true,
       10,
       {report(0x34)}},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto top = connector();
    yixDispatcherConfig& config = dispatcher(*top, "D", c.pairs);
    yixfwk::WorkQueueSettings settings;
    size_t before = taken().size();
    EXPECT_EQ(yixfwk::readWorkQueueSettings(config, &settings), c.result);
    EXPECT_EQ(settings.count, c.count);
    if (c.result == 0) {
      EXPECT_EQ(std::string(settings.name), c.name);
      EXPECT_EQ(settings.persistent, c.persistent);
      EXPECT_EQ(settings.cacheSize, c.cacheSize);
    }
    std::vector<std::string> reports = taken();
    reports.erase(reports.begin(), reports.begin() + static_cast<long>(before));
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(DispatcherSettingsTest, AMissingModeIsReportedAndSynchronousApplies) {
  auto top = connector();
  EXPECT_EQ(yixfwk::readOpMode(dispatcher(*top, "D")), yixDispatcherConfig::Synchronous);
  EXPECT_EQ(taken(), std::vector<std::string>{report(0x31)});
  EXPECT_EQ(yixfwk::readOpMode(dispatcher(*top, "E", {{"OpMode", "Coupled"}})),
            yixDispatcherConfig::Coupled);
  EXPECT_EQ(taken().size(), 1u);
}

struct ModeCase {
  Mode mode;
  int servers;
  int clients;
  bool fits;
};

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
