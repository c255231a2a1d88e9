/*
 * Checks that osl::HeldWait objects overlapping in time are told to the listener as one span, with
 * one call when the first begins and one when the last ends. The fixture empties told and installs
 * record, which turns each call into a line of text there for the tests to compare.
 */
#include "oslayer/held_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Guards told, since record may run on whichever thread begins or ends a span.
std::mutex toldMutex;
std::vector<std::string> told;

void record(bool held, const std::string& why) {
  std::lock_guard<std::mutex> lock(toldMutex);
  told.push_back((held ? "held: " : "ended: ") + why);
}

class HeldWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    told.clear();
    osl::setHeldWaitListener(record);
  }
  void TearDown() override { osl::setHeldWaitListener(nullptr); }
};

TEST_F(HeldWaitTest, OverlappingWaitsAreToldOnceWithTheFirstReason) {
  {
    // Locals are destroyed in reverse order, so first outlives the others here.
    osl::HeldWait first("broker A blocks");
    osl::HeldWait second("broker B blocks");
    { osl::HeldWait third("broker C blocks"); }
  }
  EXPECT_EQ(told, (std::vector<std::string>{"held: broker A blocks", "ended: broker A blocks"}));
}

TEST_F(HeldWaitTest, EachSpanWithoutAHeldWaitBetweenIsToldAgain) {
  { osl::HeldWait first("alarm one"); }
  { osl::HeldWait second("alarm two"); }
  EXPECT_EQ(told, (std::vector<std::string>{"held: alarm one", "ended: alarm one",
                                            "held: alarm two", "ended: alarm two"}));
}

TEST_F(HeldWaitTest, ManyThreadsHoldingAtOnceToldInPairs) {
  std::atomic<int> inside{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      osl::HeldWait wait("blocked");
      // Counted after the constructor, so at 8 every thread holds a wait.
      ++inside;
      while (!release.load()) std::this_thread::yield();
    });
  while (inside.load() < 8) std::this_thread::yield();
  {
    // The threads are still running here; after the joins told is read without the lock.
    std::lock_guard<std::mutex> lock(toldMutex);
    EXPECT_EQ(told, (std::vector<std::string>{"held: blocked"}));
  }
  release = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(told, (std::vector<std::string>{"held: blocked", "ended: blocked"}));
}

TEST_F(HeldWaitTest, AThrowingListenerLeavesTheWaitAlone) {
  // The scope below covers constructor and destructor; an exception leaving the destructor,
  // noexcept by default, would end the process.
  osl::setHeldWaitListener([](bool, const std::string&) { throw std::runtime_error("no"); });
  EXPECT_NO_THROW({ osl::HeldWait wait("blocked"); });
}

}  // namespace
