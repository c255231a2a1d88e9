/*
 * Checks that waits held for one cause are reported once when they begin and once when they end,
 * however many threads share them. A sink set by the fixture collects code and first insert text
 * of each report, and the tests poll that list.
 */
#include "manager/held_wait_notices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "oslayer/held_wait.h"
#include "yixfw320/yix_fwk_report.h"

namespace {

class HeldWaitNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yixfwk::setReportSink([this](uint32_t code, const yixfwk::ReportInsertTexts& inserts) {
      // Reports may arrive on a thread other than the test's, so the list is touched only under
      // the mutex.
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.emplace_back(code, inserts[0] ? inserts[0] : "");
    });
  }
  void TearDown() override { yixfwk::setReportSink(nullptr); }
  std::vector<std::pair<uint32_t, std::string>> reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  // Polls in 2 ms steps for at most 10 seconds, then counts afresh, so a report that came in at
  // the deadline still counts.
  bool reportedWithin(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reports().size() < count && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return reports().size() >= count;
  }

  std::mutex mutex_;
  std::vector<std::pair<uint32_t, std::string>> reports_;
};

TEST_F(HeldWaitNoticesTest, ManyThreadsHeldAtOnceAreReportedOnceAndTheirEndOnce) {
  yixfwk::HeldWaitNotices notices;
  std::atomic<int> inside{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 6; ++i)
    waiters.emplace_back([&] {
      // Constructed before the counter goes up, so a count of six means that all six holds
      // overlap.
      osl::HeldWait held("the memory or disk alarm of the broker at b:1");
      ++inside;
      while (!release.load()) std::this_thread::yield();
    });
  while (inside.load() < 6) std::this_thread::yield();
  ASSERT_TRUE(reportedWithin(1));
  release = true;
  for (std::thread& waiter : waiters) waiter.join();
  ASSERT_TRUE(reportedWithin(2));
  const auto all = reports();
  // The wait above only proves at least two; this catches an extra report made by then.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first, 0x4000000Eu);
  EXPECT_EQ(all[0].second,
            "Waiting until the memory or disk alarm of the broker at b:1 clears; the connector's "
            "work waits with it, nothing is lost");
  EXPECT_EQ(all[1].first, 0x0000000Du);
  // The cause starts the sentence here, so its first letter is expected in upper case, unlike in
  // the first report.
  EXPECT_EQ(all[1].second,
            "The memory or disk alarm of the broker at b:1 cleared; the waits go on");
}

TEST_F(HeldWaitNoticesTest, AWaitHeldOnceTheNoticesAreGoneIsNotReported) {
  { yixfwk::HeldWaitNotices notices; }
  { osl::HeldWait held("the memory or disk alarm of the broker at b:1"); }
  EXPECT_TRUE(reports().empty());
}

}  // namespace
