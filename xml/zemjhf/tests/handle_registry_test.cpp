// The registry of the Java natives' handles: a pinned handle outlives its
// retirement until the pin goes, and a retired one pins no more.
#include "handle_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Owned {
  int value = 7;
};
struct Inside {
  int value = 9;
};

// Polls until the condition holds, at most ten seconds.
template <typename Condition>
bool within10s(Condition&& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(HandleRegistry, RetiringWaitsForThePinsOfItsOwnerAndWhatItLends) {
  for (bool throughBorrowed : {false, true}) {
    Owned owned;
    Inside inside;
    zemj::enterHandle(&owned, typeid(Owned), nullptr);
    zemj::enterHandle(&inside, typeid(Inside), &owned);
    const void* pinned = throughBorrowed ? zemj::pinHandle(&inside, typeid(Inside))
                                         : zemj::pinHandle(&owned, typeid(Owned));
    ASSERT_EQ(pinned, &owned) << "a borrowed handle pins its keeper";
    std::atomic<bool> retired{false};
    std::thread closer([&] {
      EXPECT_TRUE(zemj::retireHandle(&owned, typeid(Owned)));
      retired = true;
    });
    // Once out of the table it pins no more, but the retirement still waits.
    ASSERT_TRUE(within10s([&] { return !zemj::isLiveHandle(&owned, typeid(Owned)); }));
    EXPECT_EQ(zemj::pinHandle(&owned, typeid(Owned)), nullptr);
    EXPECT_EQ(zemj::pinHandle(&inside, typeid(Inside)), nullptr);
    EXPECT_FALSE(retired.load()) << "retired while a call held the handle";
    EXPECT_EQ(owned.value + inside.value, 16) << "still readable under the pin";
    zemj::unpinHandle(pinned);
    closer.join();
    EXPECT_TRUE(retired.load());
    EXPECT_FALSE(zemj::retireHandle(&owned, typeid(Owned))) << "retired twice";
  }
}

TEST(HandleRegistry, PinsOfUnknownHandlesAreRefused) {
  Owned owned;
  EXPECT_EQ(zemj::pinHandle(nullptr, typeid(Owned)), nullptr);
  EXPECT_EQ(zemj::pinHandle(&owned, typeid(Owned)), nullptr) << "never entered";
  zemj::enterHandle(&owned, typeid(Owned), nullptr);
  EXPECT_EQ(zemj::pinHandle(&owned, typeid(Inside)), nullptr) << "another type";
  const void* first = zemj::pinHandle(&owned, typeid(Owned));
  const void* second = zemj::pinHandle(&owned, typeid(Owned));
  zemj::unpinHandle(first);
  zemj::unpinHandle(second);
  zemj::unpinHandle(nullptr);
  EXPECT_TRUE(zemj::retireHandle(&owned, typeid(Owned))) << "every pin gone";
}

}  // namespace
