// The repository's lock design under threads: a reference cycle pinned
// from both ends at once, and factories that pin while the cache loads.
// A deadlock hangs the test (and CTest's time-out reports it).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "repository_test_module.h"
#include "repository_test_support.h"
#include "vobcore/repository.h"

namespace {

using repository_test::ldifUrl;
using repository_test::ScopedEnv;

using core_test::formatId;

class RepositoryLockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { repository_test::installTestModule(); }
  void SetUp() override { repository_test::loadRepository() = &repository.impl(); }
  void TearDown() override { repository_test::loadRepository() = nullptr; }

  ScopedEnv node{"PYLNODENAME", "none"};
  ScopedEnv ctime{"PYLCTIME", "300"};
  ScopedEnv auth{"PYLAUTH", std::nullopt};
  VobRepository repository{ldifUrl()};
};

// Each thread asks for its object and pins it; all start together.
void pinConcurrently(VobRepository& repository, const std::vector<const char16_t*>& ids) {
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (const char16_t* id : ids) {
    threads.emplace_back([&, id] {
      ++ready;
      while (ready < static_cast<int>(ids.size())) std::this_thread::yield();
      VobCountRef<VobObject> object = repository.get(formatId(id));
      object->pin();
      EXPECT_TRUE(object->isPinned());
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST_F(RepositoryLockTest, CyclePinnedFromBothEndsAtOnce) {
  const int before = object_test::liveObjects();
  for (int round = 0; round < 100; ++round) {
    repository.clearCache();
    pinConcurrently(repository, {u":ns1:a", u":ns1:b", u":ns1:b", u":ns1:a"});
  }
  repository.clearCache();
  EXPECT_EQ(object_test::liveObjects(), before);
}

TEST_F(RepositoryLockTest, FactoriesPinWhileTheCacheLoads) {
  const int before = object_test::liveObjects();
  for (int round = 0; round < 100; ++round) {
    repository.clearCache();
    pinConcurrently(repository, {u":ns1:c", u":ns1:d", u":ns1:a", u":ns1:b"});
    EXPECT_TRUE(repository.get(formatId(u":ns1:a"))->isPinned());
  }
  repository.clearCache();
  EXPECT_EQ(object_test::liveObjects(), before);
}

}  // namespace
