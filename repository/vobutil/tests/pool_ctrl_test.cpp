/*
 * Checks vobPoolGet, which builds an object on first access under a mutex and records the outcome
 * in a VobPoolCtrl. A successful build is shared by later callers, a VobErrorFull is kept and
 * thrown again, and another exception leaves the control ready for a new try. Each test has its
 * own static control and mutex, so no state passes between them.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vobutil/pool_ctrl.h"

namespace {

std::atomic<int> builds{0};

TEST(VobPoolCtrl, RacingThreadsBuildOnce) {
  static VobPoolCtrl ctrl;
  static VobMutex mutex;
  std::vector<std::thread> threads;
  std::vector<int*> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([i, &seen] {
      // Each thread writes its own slot, and the slots are read after the join, so they need no
      // lock.
      seen[i] = &vobPoolGet<int>(ctrl, mutex, vobUtilPoolList(), [] {
        ++builds;
        // Yielding in mid-build gives the other threads a chance to arrive while the object is
        // unfinished.
        std::this_thread::yield();
        return new int(42);
      });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(builds.load(), 1);
  for (int* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_FALSE(VobPoolCtrlList::isCleanupEnabled());
  // release hands the object back and the next access builds anew
  std::unique_ptr<int> released(static_cast<int*>(ctrl.release()));
  EXPECT_EQ(*released, 42);
  EXPECT_TRUE(ctrl.needInit());
  vobPoolGet<int>(ctrl, mutex, vobUtilPoolList(), [] { return new int(7); });
  EXPECT_EQ(ctrl.state(), VobPoolCtrl::BUILT);
}

TEST(VobPoolCtrl, FailedBuildRethrowsTheSameErrorForever) {
  static VobPoolCtrl ctrl;
  static VobMutex mutex;
  int calls = 0;
  auto get = [&] {
    return vobPoolGet<int>(ctrl, mutex, vobUtilPoolList(), [&]() -> int* {
      // Counts real builds: three accesses fail, but the builder runs once.
      ++calls;
      VobErrorFull(VOB_RC(VOBRC_NLS_ERROR), VOBOP_REPOSITORY, "VOB", 0, "", 0, VobError::ERROR, 1,
                   "build", "", "x.cpp", "", "no table", nullptr)
          .raise();
    });
  };
  for (int i = 0; i < 3; ++i) {
    try {
      get();
      FAIL();
    } catch (const VobErrorFull& error) {
      EXPECT_EQ(error.getReturnCode(), VOBRC_NLS_ERROR);
      EXPECT_STREQ(error.what(), "no table");
    }
  }
  EXPECT_EQ(calls, 1);
  // There is no object to hand back, and release doesn't clear the failure either.
  EXPECT_EQ(ctrl.release(), nullptr);
  EXPECT_EQ(ctrl.state(), VobPoolCtrl::FAILED);
}

TEST(VobPoolCtrl, OtherExceptionsLeaveItUnbuilt) {
  static VobPoolCtrl ctrl;
  static VobMutex mutex;
  int calls = 0;
  auto build = [&]() -> int* {
    // The first call fails and the second succeeds, so a count of 2 proves the retry.
    if (++calls == 1) throw std::runtime_error("later");
    return new int(1);
  };
  EXPECT_THROW(vobPoolGet<int>(ctrl, mutex, vobUtilPoolList(), build), std::runtime_error);
  EXPECT_TRUE(ctrl.needInit());
  EXPECT_EQ(vobPoolGet<int>(ctrl, mutex, vobUtilPoolList(), build), 1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
