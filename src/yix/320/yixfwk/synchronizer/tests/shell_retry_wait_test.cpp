// A plug-in's exception that asks for a retry waits its error options' rate
// before it returns, on the synchronizer's thread or on one of the
// plug-in's own; a stop of the dispatcher during that wait ends it, so the
// stop is not held up by the whole pause.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/clock.h"
#include "synchronizer/plugin_synchronizer.h"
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

// Whether the thread sleeps in the kernel (its state in /proc is S).
bool threadSleeps(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && text.compare(close, 3, ") S") == 0;
}

struct RetryStop {
  const char* name;
  bool orderly;    // the dispatcher's end(orderly)
  bool ownThread;  // the plug-in calls from a thread of its own
};

void PrintTo(const RetryStop& stop, std::ostream* os) { *os << stop.name; }

// Records the process sleeps of a retry's length instead of sleeping them.
class RetrySleeps : public PlugInSynchronizerTest {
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
  // A Synchronous dispatcher whose plug-in follows the script, sent one
  // request once the plug-in is made.
  void sendToScriptedPlugIn(const ScriptedPlugIn::Script& script) {
    library_.make = [this, script](yixExtSysConfig* config, yixShell* shell) {
      made_ = true;
      return new ScriptedPlugIn(config, shell, script);
    };
    startDispatcher("Synchronous");
    ASSERT_TRUE(pollUntil([&] { return made_.load(); }));
    send("r1");
  }
  std::vector<uint32_t> longSleeps() {
    std::lock_guard<std::mutex> lock(sleepsMutex_);
    return longSleeps_;
  }

 private:
  std::mutex sleepsMutex_;
  std::vector<uint32_t> longSleeps_;
  std::atomic<bool> made_{false};
};

class ShellRetryWait : public RetrySleeps, public ::testing::WithParamInterface<RetryStop> {};

TEST_P(ShellRetryWait, AStopDuringTheRetryWaitEndsItAndTheDispatcher) {
  configureSynchronizer_ = [](yixSynchronizerConfig& element) {
    errorOptions(element, {{"RetryRate1", std::to_string(kRetryRateMs / 1000).c_str()}});
  };
  std::atomic<bool> stopped{false};
  std::atomic<pid_t> caller{0};
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage&) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    note("retrying");
    const auto retry = [&] {
      caller = gettid();
      const int rc = shell.exception(tid, true, kRetriedCode, "again", nullptr, nullptr, nullptr);
      note(std::to_string(rc) + (stopped.load() ? " after the stop" : " before the stop"));
    };
    if (GetParam().ownThread)
      std::thread(retry).join();
    else
      retry();
  };
  ASSERT_NO_FATAL_FAILURE(sendToScriptedPlugIn(script));
  // Stopped once the plug-in's call sleeps in its wait: a stop before the
  // call would only have it refused.
  ASSERT_TRUE(pollUntil([&] {
    const pid_t waiting = caller.load();
    return !notes().empty() && waiting != 0 && threadSleeps(waiting);
  }));
  stopped = true;
  ASSERT_EQ(0, dispatcher_->end(GetParam().orderly));
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  EXPECT_EQ(notes(), (std::vector<std::string>{"retrying", "0 after the stop"}));
  EXPECT_TRUE(longSleeps().empty());
}

// A close that fails when the plug-in has ended is reported, and nothing is
// tried again: its retry wait, an hour by the options, holds up neither the
// synchronizer's end nor its dispatcher's.
TEST_F(RetrySleeps, AFailedCloseOfAnEndedSynchronizerWaitsNoRetry) {
  configureSynchronizer_ = [](yixSynchronizerConfig& element) {
    errorOptions(element, {{"RetryRate1", std::to_string(kRetryRateMs / 1000).c_str()}});
  };
  std::atomic<bool> closedEarly{false};
  ScriptedPlugIn::Script script;
  script.endAfterStart = true;
  script.atStart = [this, &closedEarly](yixShell&) {
    auto* sync = dynamic_cast<yixfwk::PlugInSynchronizer*>(element_->getSynchronizer());
    if (!sync) return;
    // Ended under the synchronizer, its connection's close then fails, and
    // the failure reads as one the error analysis retries.
    HPYL connection = sync->hpyl;
    closedEarly = pylTerminate(&connection) != 0;
    const std::thread::id synchronizer = std::this_thread::get_id();
    yixExcept::instance().setErrorSourceForTesting([synchronizer](PYLERRINFO_1* info) {
      if (std::this_thread::get_id() != synchronizer) return pylGetError(info) != 0;
      info->Status = PYLERRSTAT_MAIN;
      info->Main.LastCompCode = 2;
      info->Main.LastReturnCode = 0x80000003;
      return true;
    });
  };
  library_.make = [script](yixExtSysConfig* config, yixShell* shell) {
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Synchronous");
  // The last synchronizer's end ends its dispatcher.
  EXPECT_TRUE(dispatcher_->waitForEnd(60000));
  yixExcept::instance().setErrorSourceForTesting({});
  EXPECT_TRUE(closedEarly.load());
  EXPECT_TRUE(longSleeps().empty());
  EXPECT_EQ(yixStateStop, element_->GetState());
}

// A rate of 0 still has the plug-in's retry wait before it returns, a
// second, so that a plug-in that tries again at once does not loop: the
// call is seen asleep in that wait.
TEST_F(RetrySleeps, ARetryRateOfZeroStillWaitsBeforeThePlugInTriesAgain) {
  configureSynchronizer_ = [](yixSynchronizerConfig& element) {
    errorOptions(element, {{"RetryRate1", "0"}});
  };
  std::atomic<pid_t> caller{0};
  std::atomic<bool> inCall{false};
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage&) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    caller = gettid();
    inCall = true;
    const int rc = shell.exception(tid, true, kRetriedCode, "again", nullptr, nullptr, nullptr);
    inCall = false;
    note(std::to_string(rc));
  };
  ASSERT_NO_FATAL_FAILURE(sendToScriptedPlugIn(script));
  bool seenAsleep = false;
  EXPECT_TRUE(pollUntil([&] {
    const pid_t waiting = caller.load();
    seenAsleep = inCall.load() && waiting != 0 && threadSleeps(waiting);
    return seenAsleep || !notes().empty();
  }));
  EXPECT_TRUE(seenAsleep);
  ASSERT_TRUE(pollUntil([&] { return !notes().empty(); }));
  EXPECT_EQ(notes(), std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(Stops, ShellRetryWait,
                         ::testing::Values(RetryStop{"Orderly", true, false},
                                           RetryStop{"Forced", false, false},
                                           RetryStop{"OrderlyOnThePlugInsThread", true, true},
                                           RetryStop{"ForcedOnThePlugInsThread", false, true}),
                         [](const testing::TestParamInfo<RetryStop>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace yix_test
