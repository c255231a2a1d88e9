/*
 * Checks the configuration model on small trees built with the fixture's helpers, a connector on
 * top and dispatchers, servers or error options below. The first tests cover lookup, inheritance
 * and the typed getters with their defaults; the RecordedSleeps tests cover the wait before a
 * retry, and the last one the status, counters and states. Outputs are preset to values other than
 * those expected where a getter must write them, and to recognisable ones where it must not.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "oslayer/clock.h"

namespace {

using namespace yix_test;
using Mode = yixDispatcherConfig::URDOPMODE;

// The dispatcher holds "Key" and "KEY", which are the same name to the lookup, so the one added
// first answers.
TEST(ConfigModel, LookUpIsCaseBlindFirstWinsAndClimbsWhenAsked) {
  auto top = connector({{"OpMode", "Interlocked"}, {"Shared", "top"}});
  yixDispatcherConfig& d = dispatcher(*top, "D", {{"Key", "first"}, {"KEY", "second"}});
  KString value("untouched");
  EXPECT_TRUE(d.getValueForName("key", false, &value));
  EXPECT_STREQ(value, "first");
  // A failed lookup leaves the output alone, so the value is still the one read before.
  EXPECT_FALSE(d.getValueForName("shared", false, &value));
  EXPECT_STREQ(value, "first");
  EXPECT_TRUE(d.getValueForName("shared", true, &value));
  EXPECT_STREQ(value, "top");
  // The climb goes upwards only: the connector does not see its dispatcher's key. A null output
  // just asks whether the name is there.
  EXPECT_FALSE(top->getValueForName("key", true, nullptr));
}

TEST(ConfigModel, NumericValuesReadTheirLeadingDigits) {
  auto top = connector({{"A", "7x"}, {"B", "abc"}, {"C", "-12"}, {"D", " 42"}});
  // "abc" is found and reads as 0, which differs from a missing name: that returns false and
  // leaves the 99 in place.
  const std::pair<const char*, int> cases[] = {{"A", 7}, {"B", 0}, {"C", -12}, {"D", 42}};
  for (const auto& [name, expected] : cases) {
    int number = 99;
    EXPECT_TRUE(top->getNumericForName(name, false, &number)) << name;
    EXPECT_EQ(number, expected) << name;
  }
  int number = 99;
  EXPECT_FALSE(top->getNumericForName("missing", true, &number));
  EXPECT_EQ(number, 99);
}

TEST(ConfigModel, OpModeIsInheritedAndDefaultsToSynchronous) {
  struct Case {
    const char* connectorMode;
    const char* ownMode;
    Mode mode;
    bool found;
  };
  // An unknown word such as "Parallel" gives the same answer as no setting at all. In the last
  // case the dispatcher's own mode hides the connector's.
  const Case cases[] = {
      {"Interlocked", nullptr, yixDispatcherConfig::Interlocked, true},
      {nullptr, nullptr, yixDispatcherConfig::Synchronous, false},
      {nullptr, "Parallel", yixDispatcherConfig::Synchronous, false},
      {nullptr, "asynchronous", yixDispatcherConfig::Asynchronous, true},
      {"Coupled", "Synchronous", yixDispatcherConfig::Synchronous, true},
  };
  for (const Case& c : cases) {
    auto top = connector();
    if (c.connectorMode) setPairs(*top, {{"OpMode", c.connectorMode}});
    yixDispatcherConfig& d = dispatcher(*top, "D");
    if (c.ownMode) setPairs(d, {{"OpMode", c.ownMode}});
    // No case expects Coupled, so a getter that failed to write its default would show.
    Mode mode = yixDispatcherConfig::Coupled;
    EXPECT_EQ(d.getOpMode(&mode), c.found);
    EXPECT_EQ(mode, c.mode);
  }
}

TEST(ConfigModel, OtherTypedGetters) {
  // OpStatus stands on the connector but is read through the dispatcher, which shows that it is
  // inherited.
  auto top = connector({{"OpStatus", "Run"}, {"Stop", "Man"}, {"LogQueueName", "LQ"}});
  yixDispatcherConfig& d = dispatcher(*top, "D", {{"WorkQueueCacheSize", "100"}});
  yixDispatcherConfig::URDOPSTAT stat = yixDispatcherConfig::Halt;
  EXPECT_TRUE(d.getOpStat(&stat));
  EXPECT_EQ(stat, yixDispatcherConfig::Run);
  unsigned long size = 0;
  EXPECT_TRUE(d.getCacheSize(&size));
  EXPECT_EQ(size, 100u);
  urdConnectorConfig::URDSTOPOP stop = urdConnectorConfig::Auto;
  EXPECT_TRUE(top->getStop(&stop));
  EXPECT_EQ(stop, urdConnectorConfig::Man);
  auto other = connector({{"Stop", "Later"}});
  EXPECT_FALSE(other->getStop(&stop));
  // stop still held Man from the call above, so this shows that the default is written on failure
  // too.
  EXPECT_EQ(stop, urdConnectorConfig::Auto);
  KString log("old");
  EXPECT_FALSE(other->getLogName(&log));
  // getLogName empties its output before looking, so "old" does not survive the failure.
  EXPECT_TRUE(log.IsEmpty());
  EXPECT_TRUE(top->getLogName(&log));
  EXPECT_STREQ(log, "LQ");
  auto plain = connector();
  yixDispatcherConfig& fresh = dispatcher(*plain, "F");
  EXPECT_FALSE(fresh.getCacheSize(&size));
  // The 100 read earlier is replaced by the default although the call returns false.
  EXPECT_EQ(size, 512000u);
  EXPECT_FALSE(fresh.getOpStat(&stat));
  EXPECT_EQ(stat, yixDispatcherConfig::Halt);
}

TEST(ConfigModel, WorkQueueSettings) {
  struct Case {
    yix_test::Pairs pairs;
    bool found;
    bool isWorkQueueName;
    const char* name;
    bool isWorkQueuePersist;
    bool persistenceFound;
    yixDispatcherConfig::URDPERSISTENCE persistence;
    int count;
  };
  // The first case sets both persistence names to opposite values, and WorkQueuePersist decides.
  // The second falls back to StorageQ and Persist and reads 7 from "7x". The third shows that
  // "false" is not taken as "No", and the last that a queue name alone is enough, with persistence
  // not found and the count at -1.
  const Case cases[] = {
      {{{"WorkQueueName", "WQ"}, {"WorkQueuePersist", "No"}, {"Persist", "Yes"}},
       true,
       true,
       "WQ",
       true,
       true,
       yixDispatcherConfig::NotPersistent,
       -1},
      {{{"StorageQ", "SQ"}, {"Persist", "no"}, {"WorkQueueCount", "7x"}},
       true,
       false,
       "SQ",
       false,
       true,
       yixDispatcherConfig::NotPersistent,
       7},
      {{{"StorageQ", "SQ"}, {"Persist", "false"}},
       true,
       false,
       "SQ",
       false,
       true,
       yixDispatcherConfig::Persistent,
       -1},
      {{{"WorkQueueName", "WQ"}},
       true,
       true,
       "WQ",
       false,
       false,
       yixDispatcherConfig::Persistent,
       -1},
  };
  for (const Case& c : cases) {
    auto top = connector();
    yixDispatcherConfig& d = dispatcher(*top, "D", c.pairs);
    // Both flags start as the opposite of what is expected, so each must really be written.
    bool isName = !c.isWorkQueueName, isPersist = !c.isWorkQueuePersist, found = false;
    KString name;
    auto persistence = yixDispatcherConfig::Persistent;
    int count = 0;
    EXPECT_EQ(d.getWorkQueueData(&isName, &name, &isPersist, &found, &persistence, &count),
              c.found);
    EXPECT_EQ(isName, c.isWorkQueueName);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(isPersist, c.isWorkQueuePersist);
    EXPECT_EQ(found, c.persistenceFound);
    EXPECT_EQ(persistence, c.persistence);
    EXPECT_EQ(count, c.count);
  }
  // Without a queue name nothing is written.
  auto top = connector({{"WorkQueueName", "inherited only"}});
  // The queue name on the connector is not inherited, so the call fails even though the dispatcher
  // has its own Persist and WorkQueueCount, and those must not leak into the outputs.
  yixDispatcherConfig& d = dispatcher(*top, "D", {{"Persist", "No"}, {"WorkQueueCount", "3"}});
  bool isName = true, isPersist = true, found = true;
  KString name("kept");
  auto persistence = yixDispatcherConfig::Persistent;
  int count = 5;
  EXPECT_FALSE(d.getWorkQueueData(&isName, &name, &isPersist, &found, &persistence, &count));
  EXPECT_TRUE(isName && isPersist && found);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(persistence, yixDispatcherConfig::Persistent);
  EXPECT_EQ(count, 5);
}

// Collects the requested sleeps in milliseconds instead of waiting, so the retry tests can compare
// them with the configured seconds.
class RecordedSleeps : public testing::Test {
 protected:
  void SetUp() override {
    osl::setSleepForTesting([this](uint32_t ms) { sleeps_.push_back(ms); });
  }
  // The hook captures this fixture, so it must be taken out before the fixture goes.
  void TearDown() override { osl::setSleepForTesting({}); }
  std::vector<uint32_t> sleeps_;
};

// The second rate applies once the attempt exceeds RetryCount: with 3, attempts 1 to 3 wait 5
// seconds and attempt 4 waits 60. The dispatcher's options set nothing themselves, so the rates
// come by inheritance from the connector's options.
TEST_F(RecordedSleeps, RetryWaitsTheFirstRateThenTheSecond) {
  auto top = connector();
  errorOptions(*top, {{"RetryRate1", "5"}, {"RetryRate2", "60"}, {"RetryCount", "3"}});
  yixDispatcherConfig& d = dispatcher(*top, "D");
  yixErrConfig& own = errorOptions(d);
  for (int attempt = 1; attempt <= 4; ++attempt) own.prepareForRetry(attempt);
  EXPECT_EQ(sleeps_, (std::vector<uint32_t>{5000, 5000, 5000, 60000}));
}

// With no rate found the default of 10 seconds applies. A RetryCount of 0 is already below attempt
// 1, so the first wait is the second rate.
TEST_F(RecordedSleeps, RetryWithoutRatesWaitsTenSecondsAndCountZeroUsesTheSecond) {
  auto bare = connector();
  errorOptions(*bare).prepareForRetry(1);
  auto zero = connector({{"RetryRate1", "5"}, {"RetryRate2", "60"}, {"RetryCount", "0"}});
  errorOptions(*zero).prepareForRetry(1);
  EXPECT_EQ(sleeps_, (std::vector<uint32_t>{10000, 60000}));
}

// A rate or count that does not start with a number is taken as missing;
// one that does is read as far as its digits go.
TEST_F(RecordedSleeps, ARetryValueThatIsNoNumberCountsAsMissing) {
  // In the fourth case the count of 0 selects the second rate, but its empty text is no number, so
  // the first rate of 5 stays. In the last, "none" read as 0 would have selected 60; taken as
  // missing, it leaves the first rate in force.
  const struct {
    std::vector<std::pair<const char*, const char*>> options;
    uint32_t slept;
  } cases[] = {
      {{{"RetryRate1", ""}}, 10000},
      {{{"RetryRate1", "abc"}}, 10000},
      {{{"RetryRate1", "7x"}}, 7000},
      {{{"RetryRate1", "5"}, {"RetryRate2", ""}, {"RetryCount", "0"}}, 5000},
      {{{"RetryRate1", "5"}, {"RetryRate2", "60"}, {"RetryCount", "none"}}, 5000},
  };
  for (const auto& c : cases) {
    sleeps_.clear();
    auto top = connector();
    yixErrConfig& options = errorOptions(*top);
    for (const auto& [name, value] : c.options) setPairs(options, {{name, value}});
    options.prepareForRetry(1);
    EXPECT_EQ(sleeps_, (std::vector<uint32_t>{c.slept})) << c.options.front().second;
  }
}

// saq's sleep takes 32-bit milliseconds: a rate past them is slept in
// parts, each within them, that add up to the whole rate.
TEST_F(RecordedSleeps, ARetryRateBeyondTheSleepsRangeIsSleptWhole) {
  // The 32-bit limit is 4294967295 ms: 4294967 seconds fit in one sleep, one second more needs
  // two. For 2147483647 seconds, 500 sleeps hold at most 2147483647500 ms, just enough, so the
  // parts must use the full range; cut to whole seconds they would number 501.
  const struct {
    const char* rate;
    size_t parts;
  } cases[] = {{"4294967", 1}, {"4294968", 2}, {"2147483647", 500}};
  for (const auto& c : cases) {
    sleeps_.clear();
    auto top = connector({{"RetryRate1", c.rate}});
    errorOptions(*top).prepareForRetry(1);
    // The sum starts as a 64-bit value because the total goes past 32 bits and would wrap
    // otherwise.
    const uint64_t slept = std::accumulate(sleeps_.begin(), sleeps_.end(), uint64_t{0});
    EXPECT_EQ(slept, std::stoull(c.rate) * 1000) << c.rate;
    EXPECT_EQ(sleeps_.size(), c.parts) << c.rate;
  }
}

TEST(ConfigModel, StatusCountersAndStates) {
  auto top = connector();
  yixDispatcherConfig& d = dispatcher(*top, "D");
  yixServerConfig& s = server(d, "S");
  EXPECT_FALSE(s.SetStatusText(nullptr));
  EXPECT_TRUE(s.SetStatusText("busy"));
  EXPECT_TRUE(s.incMsgsSuppressed());
  EXPECT_TRUE(s.incMsgsFlowed());
  // The flowed message cleared "busy"; the suppressed one before it does not touch the text.
  EXPECT_TRUE(s.GetStatusText().IsEmpty());
  EXPECT_EQ(s.GetMsgsSuppressed(), 1);
  EXPECT_EQ(s.GetMsgsFlowed(), 1);
  // Zero is refused, so the counter keeps the 1 from the increment above.
  EXPECT_FALSE(yixConfigBuilder::setMsgsFlowed(s, 0));
  EXPECT_EQ(s.GetMsgsFlowed(), 1);
  EXPECT_TRUE(yixConfigBuilder::setMsgsSuppressed(s, 9));
  EXPECT_EQ(s.GetMsgsSuppressed(), 9);
  s.SetState(yixStateRun);
  EXPECT_EQ(s.GetState(), yixStateRun);
  EXPECT_STREQ(yixStateWord(s.GetState()), "Run");
  // A number outside the known states falls back to the first word instead of reading past the
  // table.
  EXPECT_STREQ(yixStateWord(42), "Unknown");
  yixServerConfig* found = nullptr;
  // The server was added as "S": finding an element by name ignores case too.
  EXPECT_TRUE(d.getServerConfig("s", &found));
  EXPECT_EQ(found, &s);
  // The dispatcher has a single server, so position 1 is already past the end.
  EXPECT_FALSE(d.getServerConfig(1, &found));
  yixErrConfig* options = nullptr;
  EXPECT_FALSE(s.getErrOptConfig(&options));
}

}  // namespace
