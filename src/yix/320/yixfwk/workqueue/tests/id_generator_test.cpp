/*
 * Checks the ids of yixIDGenerator against a clock that the tests set themselves. An id is 24
 * characters: 14 digits for the second in which yixIDGenInit ran, then a ten-digit counter that
 * starts from that moment's milliseconds times 1000000 and is raised before an id is made. The
 * clock is set first, then yixIDGenInit is called, then ids are taken.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/clock.h"
#include "yixfw320/yix_id_generator.h"

namespace {

constexpr int64_t k20040701120005 = 1088683205;

class IdGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { setSeconds(k20040701120005); }
  void TearDown() override { osl::setClockForTesting(nullptr); }
  void setSeconds(int64_t s, uint32_t milliseconds = 0) {
    // The lambda outlives this call, so it holds copies of both values.
    osl::setClockForTesting([s, milliseconds] { return osl::WallTime{s, milliseconds}; });
  }
  static std::string take(yixIDGenerator& g) {
    char id[yixIDGenerator::kIdLength];
    g.getNewID(id);
    return std::string(id, sizeof id);
  }
};

TEST_F(IdGeneratorTest, FirstIdCarriesStartTimeAndCounterOne) {
  yixIDGenerator g;
  g.yixIDGenInit();
  EXPECT_EQ("200407011200050000000001", take(g));
  EXPECT_EQ("200407011200050000000002", take(g));
}

TEST_F(IdGeneratorTest, RestartInTheSameSecondRepeatsNoId) {
  yixIDGenerator g;
  g.yixIDGenInit();
  std::string first = take(g);
  g.yixIDGenInit();
  // A second start within the same second goes on counting at 2; only a new second begins at 1
  // again.
  EXPECT_EQ("200407011200050000000002", take(g));
  EXPECT_NE(first, take(g));
  setSeconds(k20040701120005 + 1);
  g.yixIDGenInit();
  EXPECT_EQ("200407011200060000000001", take(g));
}

// A process killed in the second it started and started again at once:
// the new generator knows nothing of the last one's ids, and repeats none.
TEST_F(IdGeneratorTest, ANewProcessInTheSameSecondRepeatsNoIdOfTheLastOne) {
  setSeconds(k20040701120005, 250);
  yixIDGenerator killed;
  killed.yixIDGenInit();
  EXPECT_EQ("200407011200050250000001", take(killed));
  std::set<std::string> before;
  // The last id taken here ends in 0250100001 and the new generator's first in 0251000001, so
  // 100000 ids stay short of it.
  for (int i = 0; i < 100000; ++i) before.insert(take(killed));
  setSeconds(k20040701120005, 251);
  yixIDGenerator restarted;
  restarted.yixIDGenInit();
  int repeated = 0;
  for (int i = 0; i < 1000; ++i) repeated += static_cast<int>(before.count(take(restarted)));
  EXPECT_EQ(repeated, 0);
}

TEST_F(IdGeneratorTest, LargeCountersStayTenDigits) {
  yixIDGenerator g;
  g.yixIDGenInit();
  g.setCounterForTesting(2147483647u);
  EXPECT_EQ("200407011200052147483648", take(g));
  // The counter wraps from 9999999999 to 0, which keeps the id at 24 characters.
  g.setCounterForTesting(9999999999ull);
  EXPECT_EQ("200407011200050000000000", take(g));
}

TEST_F(IdGeneratorTest, ConcurrentThreadsGetNoDuplicate) {
  yixIDGenerator& g = yixIDGenerator::process();
  g.yixIDGenInit();
  std::vector<std::vector<std::string>> ids(8);
  std::vector<std::thread> threads;
  for (auto& out : ids)
    threads.emplace_back([&g, &out] {
      for (int i = 0; i < 10000; ++i) out.push_back(take(g));
    });
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (auto& out : ids) all.insert(out.begin(), out.end());
  EXPECT_EQ(80000u, all.size());
}

}  // namespace
