// The control dialogue's retry of a failed receive: one wait an attempt,
// the error options' delay for it (10 s without options), a stop ending
// it, and no wait where the analysis has the connector restart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "manager/control_receive_retry.h"
#include "model/tests/model_fixture.h"
#include "oslayer/clock.h"
#include "yixfw320/yix_except.h"

namespace {

using yixfwk::ReceiveRetry;

struct ReceiveRetryCase {
  const char* name;
  uint32_t code;  // the messaging core's return code of the failed receive
  std::vector<std::pair<const char*, const char*>> options;  // none when empty
  ReceiveRetry outcome;                                      // of each of three attempts
  std::vector<int64_t> waits;                                // ms, over the three
};

void PrintTo(const ReceiveRetryCase& c, std::ostream* os) { *os << c.name; }

// The messaging core's last error as a main result with this code.
void failWith(uint32_t rc) {
  yixExcept::instance().setErrorSourceForTesting([rc](PYLERRINFO_1* info) {
    info->Status = PYLERRSTAT_MAIN;
    info->Main.LastCompCode = 2;
    info->Main.LastReturnCode = rc;
    return true;
  });
}

class ReceiveRetryTest : public ::testing::TestWithParam<ReceiveRetryCase> {
 protected:
  void SetUp() override {
    osl::setSleepForTesting([this](uint32_t ms) { sleeps_.push_back(ms); });
    failWith(GetParam().code);
  }
  void TearDown() override {
    osl::setSleepForTesting({});
    yixExcept::instance().setErrorSourceForTesting({});
  }
  std::vector<uint32_t> sleeps_;
};

TEST_P(ReceiveRetryTest, WaitsOnceAnAttemptForItsDelay) {
  auto connector = yix_test::connectorWithOptions(GetParam().options);
  std::vector<int64_t> waits;
  const auto wait = [&waits](std::chrono::milliseconds pause) {
    waits.push_back(pause.count());
    return true;
  };
  for (int attempt = 1; attempt <= 3; ++attempt)
    EXPECT_EQ(GetParam().outcome, yixfwk::retryFailedReceive(0, connector.get(), attempt, wait))
        << attempt;
  EXPECT_EQ(GetParam().waits, waits);
  EXPECT_TRUE(sleeps_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ReceiveRetryTest,
    ::testing::Values(
        ReceiveRetryCase{"WithOptions",
                         0x80000003,
                         {{"RetryRate1", "2"}, {"RetryCount", "1"}, {"RetryRate2", "7"}},
                         ReceiveRetry::Again,
                         {2000, 7000, 7000}},
        ReceiveRetryCase{
            "WithoutOptions", 0x80000004, {}, ReceiveRetry::Again, {10000, 10000, 10000}},
        ReceiveRetryCase{"Restart", 0x80000001, {{"RetryRate1", "2"}}, ReceiveRetry::Restart, {}}),
    [](const testing::TestParamInfo<ReceiveRetryCase>& info) { return info.param.name; });

TEST(ReceiveRetryStop, AStopDuringTheWaitEndsTheDialogue) {
  failWith(0x80000003);
  auto connector = yix_test::connector();
  yix_test::errorOptions(*connector, {{"RetryRate1", "5"}});
  int waits = 0;
  EXPECT_EQ(ReceiveRetry::Stopped,
            yixfwk::retryFailedReceive(0, connector.get(), 1, [&waits](std::chrono::milliseconds) {
              ++waits;
              return false;
            }));
  EXPECT_EQ(1, waits);
  yixExcept::instance().setErrorSourceForTesting({});
}

}  // namespace
