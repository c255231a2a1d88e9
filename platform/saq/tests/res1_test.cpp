#include "saq/res1.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

std::atomic<int> destroyed{0};
void countDestroy(void* object) {
  destroyed.fetch_add(1);
  delete static_cast<int*>(object);
}

TEST(Res1, ObjectLivesUntilTheLastDropAfterTheCreatorLetGo) {
  destroyed = 0;
  uint32_t cls = 0, obj = 0;
  ASSERT_EQ(RES1_Register(&cls, countDestroy, "TESTRES", 7), RES1_OK);
  int* value = new int(42);
  ASSERT_EQ(RES1_Create(&obj, cls, 0, value), RES1_OK);
  ASSERT_EQ(RES1_Destroy(obj), RES1_OK);
  EXPECT_EQ(destroyed, 0);  // released by its creator, but never used yet
  void* seen = nullptr;
  ASSERT_EQ(RES1_Use(obj, cls, &seen), RES1_OK);
  EXPECT_EQ(seen, value);
  ASSERT_EQ(RES1_Use(obj, cls, nullptr), RES1_OK);
  EXPECT_EQ(RES1_Drop(obj), RES1_OK);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(RES1_Drop(obj), RES1_OK);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(RES1_Drop(obj), RES1_BAD_HANDLE);
  EXPECT_EQ(RES1_Use(obj, cls, nullptr), RES1_BAD_HANDLE);
}

TEST(Res1, DropsBeforeTheCreatorLetGoDoNotDestroy) {
  destroyed = 0;
  uint32_t cls = 0, obj = 0;
  ASSERT_EQ(RES1_Register(&cls, countDestroy, "TESTRES", 7), RES1_OK);
  ASSERT_EQ(RES1_Create(&obj, cls, 0, new int(1)), RES1_OK);
  ASSERT_EQ(RES1_Use(obj, cls, nullptr), RES1_OK);
  ASSERT_EQ(RES1_Drop(obj), RES1_OK);
  EXPECT_EQ(destroyed, 0);
  ASSERT_EQ(RES1_Destroy(obj), RES1_OK);
  EXPECT_EQ(RES1_Destroy(obj), RES1_BAD_HANDLE);
  ASSERT_EQ(RES1_Use(obj, cls, nullptr), RES1_OK);
  ASSERT_EQ(RES1_Drop(obj), RES1_OK);
  EXPECT_EQ(destroyed, 1);
}

TEST(Res1, MisuseIsRefused) {
  uint32_t cls = 0, obj = 0;
  EXPECT_EQ(RES1_Register(nullptr, countDestroy, "X", 1), RES1_BAD_ARGUMENT);
  EXPECT_EQ(RES1_Register(&cls, nullptr, "X", 1), RES1_BAD_ARGUMENT);
  EXPECT_EQ(RES1_Create(&obj, 999999, 0, &cls), RES1_BAD_HANDLE);
  ASSERT_EQ(RES1_Register(&cls, countDestroy, "X", 1), RES1_OK);
  EXPECT_EQ(RES1_Create(&obj, cls, 1, &cls), RES1_BAD_ARGUMENT);
  EXPECT_EQ(RES1_Use(123456, cls, nullptr), RES1_BAD_HANDLE);
}

TEST(Res1, RacingUsersDestroyExactlyOnce) {
  destroyed = 0;
  uint32_t cls = 0, obj = 0;
  ASSERT_EQ(RES1_Register(&cls, countDestroy, "RACE", 4), RES1_OK);
  ASSERT_EQ(RES1_Create(&obj, cls, 0, new int(7)), RES1_OK);
  ASSERT_EQ(RES1_Use(obj, cls, nullptr), RES1_OK);  // the holder's usage
  ASSERT_EQ(RES1_Destroy(obj), RES1_OK);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(RES1_Use(obj, cls, nullptr), RES1_OK);
        ASSERT_EQ(RES1_Drop(obj), RES1_OK);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(RES1_Drop(obj), RES1_OK);
  EXPECT_EQ(destroyed, 1);
}

TEST(Anc1, AliasesAreUniqueAcrossThreads) {
  std::vector<std::vector<uint32_t>> got(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        uint32_t alias = 0;
        ASSERT_EQ(ANC1_ReserveAlias(&alias), RES1_OK);
        got[t].push_back(alias);
      }
    });
  }
  for (auto& t : threads) t.join();
  std::set<uint32_t> all;
  for (auto& v : got) all.insert(v.begin(), v.end());
  EXPECT_EQ(all.size(), 2000u);
  EXPECT_EQ(all.count(0), 0u);
  EXPECT_EQ(ANC1_ReleaseAlias(*all.begin()), RES1_OK);
  EXPECT_EQ(ANC1_ReserveAlias(nullptr), RES1_BAD_ARGUMENT);
}

}  // namespace
