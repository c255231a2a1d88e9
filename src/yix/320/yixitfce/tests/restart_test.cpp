// A restart whose start fails: stopped again, a pause each time, each
// longer, until the start goes through; a stop during a pause ends it, and a
// stop that fails is told.
#include "restart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "yixfw320/yix_manager.h"

namespace {

using std::chrono::milliseconds;
using yixitfce::RestartResult;

// A manager whose start fails a number of times, and which tells what was
// called in order.
class FailingStarts : public yixManager {
 public:
  explicit FailingStarts(int failures, int stopResult = 0)
      : yixManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        failures_(failures),
        stopResult_(stopResult) {}
  int start() override {
    calls.push_back("start");
    return failures_-- > 0 ? -1 : 0;
  }
  int stop() override {
    calls.push_back("stop");
    return stopResult_;
  }
  int userDialog(bool*) override { return 0; }
  std::vector<std::string> calls;

 private:
  int failures_;
  int stopResult_;
};

struct Case {
  const char* name;
  int failures;
  int stopResult;
  int pausesAllowed;  // the wait says stop at the pause after these
  RestartResult result;
  std::vector<std::string> calls;
  std::vector<milliseconds::rep> pauses;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RestartTest : public testing::TestWithParam<Case> {};

TEST_P(RestartTest, AFailedStartIsStoppedAndTriedAgainAfterGrowingPauses) {
  const Case& c = GetParam();
  FailingStarts manager(c.failures, c.stopResult);
  std::vector<milliseconds::rep> pauses;
  const RestartResult result = yixitfce::startAgain(manager, [&](milliseconds pause) {
    pauses.push_back(pause.count());
    return static_cast<int>(pauses.size()) <= c.pausesAllowed;
  });
  EXPECT_EQ(c.result, result);
  EXPECT_EQ(c.calls, manager.calls);
  EXPECT_EQ(c.pauses, pauses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartTest,
    testing::Values(
        Case{"StartsAtOnce", 0, 0, 9, RestartResult::Started, {"start"}, {}},
        Case{"StartsAfterThreeFailures",
             3,
             0,
             9,
             RestartResult::Started,
             {"start", "stop", "start", "stop", "start", "stop", "start"},
             {1000, 1000, 2000}},
        Case{"AStopDuringThePauseEndsIt",
             5,
             0,
             1,
             RestartResult::Stopped,
             {"start", "stop", "start", "stop"},
             {1000, 1000}},
        Case{"AFailedStopIsTold", 5, -1, 9, RestartResult::StopFailed, {"start", "stop"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
