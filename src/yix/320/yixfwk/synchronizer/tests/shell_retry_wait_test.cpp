// A plug-in's exception that asks for a retry waits its error options' rate
// on the synchronizer's thread before it returns; a stop of the dispatcher
// during that wait ends it, so the stop is not held up by the whole pause.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/clock.h"
#include "synchronizer/tests/synchronizer_fixture.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_except.h"

namespace yix_test {
namespace {

constexpr uint32_t kRetriedCode = 0xA0000203;
constexpr uint32_t kRetryRateMs = 3600 * 1000;

const yixXcptDesc kRetriedDescriptions[] = {
    {kRetriedCode, {0x04, 0x04, 0x04, 0x04, 0x04}, "Noted %1."},
    {YIX_END_OF_TABLE,
     {YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE},
     nullptr},
};

struct RetryStop {
  const char* name;
  bool orderly;  // the dispatcher's end(orderly)
};

void PrintTo(const RetryStop& stop, std::ostream* os) { *os << stop.name; }

class ShellRetryWait : public PlugInSynchronizerTest,
                       public ::testing::WithParamInterface<RetryStop> {
 protected:
  void SetUp() override {
    PlugInSynchronizerTest::SetUp();
    yixExcept::instance().setConnector("SyncTest", "", false, kRetriedDescriptions);
    // The process sleep of the retry's length is only recorded: a wait
    // that no stop ends shows as such a sleep, not as an hour's hang.
    osl::setSleepForTesting([this](uint32_t ms) {
      if (ms >= kRetryRateMs) {
        std::lock_guard<std::mutex> lock(sleepsMutex_);
        longSleeps_.push_back(ms);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
  }
  void TearDown() override {
    PlugInSynchronizerTest::TearDown();
    osl::setSleepForTesting({});
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
  }
  std::vector<uint32_t> longSleeps() {
    std::lock_guard<std::mutex> lock(sleepsMutex_);
    return longSleeps_;
  }

 private:
  std::mutex sleepsMutex_;
  std::vector<uint32_t> longSleeps_;
};

TEST_P(ShellRetryWait, AStopDuringTheRetryWaitEndsItAndTheDispatcher) {
  configureSynchronizer_ = [](yixSynchronizerConfig& element) {
    errorOptions(element, {{"RetryRate1", std::to_string(kRetryRateMs / 1000).c_str()}});
  };
  std::atomic<bool> stopped{false};
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage&) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    note("retrying");
    const int rc = shell.exception(tid, true, kRetriedCode, "again", nullptr, nullptr, nullptr);
    note(std::to_string(rc) + (stopped.load() ? " after the stop" : " before the stop"));
  };
  std::atomic<bool> made{false};
  library_.make = [script, &made](yixExtSysConfig* config, yixShell* shell) {
    made = true;
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Synchronous");
  ASSERT_TRUE(pollUntil([&] { return made.load(); }));
  send("r1");
  ASSERT_TRUE(pollUntil([this] { return !notes().empty(); }));
  stopped = true;
  ASSERT_EQ(0, dispatcher_->end(GetParam().orderly));
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  EXPECT_EQ(notes(), (std::vector<std::string>{"retrying", "0 after the stop"}));
  EXPECT_TRUE(longSleeps().empty());
}

INSTANTIATE_TEST_SUITE_P(Stops, ShellRetryWait,
                         ::testing::Values(RetryStop{"Orderly", true}, RetryStop{"Forced", false}),
                         [](const testing::TestParamInfo<RetryStop>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace yix_test
