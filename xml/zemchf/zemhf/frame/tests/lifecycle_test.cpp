/*
 * Checks the initialisation state of a thread and the way the call frame turns exceptions into
 * last errors. The lifecycle tests run in new threads, so none of them sees a state left by
 * another, and the last error is read in the thread that made the call. The frame tests need no
 * initialisation and pass small bodies to a local framed function.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "frame/call_frame.h"
#include "frame/lifecycle.h"
#include "testing/hf_test.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using zemhf_test::lastCode;
using zemhf_test::lastDetail;

// Each test runs on a fresh thread: the state is per thread.
template <typename Body>
void onFreshThread(Body body) {
  // join() waits for the body, so its expectations are recorded before the test ends.
  std::thread(body).join();
}

TEST(Lifecycle, InitialiseTwiceAndTerminate) {
  onFreshThread([] {
    // A new thread has nothing to terminate, which gives 20405.
    EXPECT_EQ(zemTerminate(nullptr, nullptr), 0);
    EXPECT_EQ(lastCode(), 20405u);
    const ZEMINITOPT opt{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    ASSERT_EQ(zemInitialize(&opt, nullptr), 1);
    EXPECT_EQ(lastCode(), 0u);
    // A second initialisation is refused and the first state stays, still standalone.
    EXPECT_EQ(zemInitialize(nullptr, nullptr), 0);
    EXPECT_EQ(lastCode(), 20406u);
    EXPECT_EQ(lastDetail(), "");
    ASSERT_NE(zemhf::getResources(), nullptr);
    EXPECT_TRUE(zemhf::getResources()->standalone);
    int reserved = 0;
    EXPECT_EQ(zemTerminate(nullptr, &reserved), 0);
    EXPECT_EQ(lastCode(), 20312u);
    EXPECT_EQ(lastDetail(), "Reserved argument must be set to 0.");
    // The reserved argument is checked before the state is touched, so the refused call has ended
    // nothing.
    EXPECT_NE(zemhf::getResources(), nullptr);
    EXPECT_EQ(zemTerminate(nullptr, nullptr), 1);
    EXPECT_EQ(zemhf::getResources(), nullptr);
    EXPECT_EQ(zemInitialize(nullptr, &reserved), 0);
    EXPECT_EQ(lastCode(), 20312u);
  });
}

TEST(Lifecycle, BadOptionRecord) {
  onFreshThread([] {
    // Option value 2 is not accepted, and no state may remain after the refusal.
    const ZEMINITOPT opt{ZEMINITOPT_SIGNATURE, 1, 2};
    EXPECT_EQ(zemInitialize(&opt, nullptr), 0);
    EXPECT_EQ(lastCode(), 20402u);
    EXPECT_EQ(zemhf::getResources(), nullptr);
  });
}

TEST(Lifecycle, TwoThreadsAreIndependent) {
  onFreshThread([] {
    ASSERT_EQ(zemInitialize(nullptr, nullptr), 1);
    // The inner thread starts uninitialised although the outer one is not, and its termination
    // leaves the outer state in place.
    onFreshThread([] {
      ASSERT_EQ(zemInitialize(nullptr, nullptr), 1);
      EXPECT_EQ(zemTerminate(nullptr, nullptr), 1);
    });
    EXPECT_NE(zemhf::getResources(), nullptr);
    EXPECT_FALSE(zemhf::getResources()->standalone);
  });
}

TEST(Lifecycle, CreatingAMessageInitialisesTheThread) {
  onFreshThread([] {
    ZEMHANDLE message = nullptr;
    const ZEMMSGOPT opt = zemhf_test::msgOpt(1, ZEMMSGOPT_STANDALONE);
    ASSERT_EQ(zemCreateMessage("", &opt, nullptr, &message), 1) << zemhf_test::lastDetail();
    ASSERT_NE(zemhf::getResources(), nullptr);
    // The standalone option belonged to the message; the thread that was initialised along the way
    // is not standalone.
    EXPECT_FALSE(zemhf::getResources()->standalone);
    EXPECT_EQ(zemInitialize(nullptr, nullptr), 0);
    EXPECT_EQ(lastCode(), 20406u);
    EXPECT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
    EXPECT_EQ(lastCode(), 0u);
  });
}

// A function in the frame whose body is given.
int framed(const std::function<bool()>& body) {
  // The frame takes its name from __func__, which is why the detail text below says framed.
  ZEMHF_FRAME;
  return frame.run([&] { return body(); });
}

TEST(CallFrame, EveryExceptionBecomesTheLastError) {
  EXPECT_EQ(framed([]() -> bool { throw std::runtime_error("not ours"); }), 0);
  EXPECT_EQ(lastCode(), 21020u);
  EXPECT_EQ(lastDetail(), "Unknown exception caught in framed.");
  // An int is no std::exception, so only the catch of everything can take it.
  EXPECT_EQ(framed([]() -> bool { throw 42; }), 0);
  EXPECT_EQ(lastCode(), 21020u);
  EXPECT_EQ(framed([]() -> bool { throw std::bad_alloc(); }), 0);
  EXPECT_EQ(lastCode(), 21011u);
  EXPECT_EQ(framed([] { return true; }), 1);
  // The frame clears the last error before the body runs, so the 21011 of the call before is gone.
  EXPECT_EQ(lastCode(), 0u);
  // A body that answers false leaves the last error alone.
  EXPECT_EQ(framed([] { return false; }), 0);
  EXPECT_EQ(lastCode(), 0u);
}

}  // namespace
