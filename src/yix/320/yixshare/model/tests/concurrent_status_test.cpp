// The framework's threads change an element's state, counters and status
// text at once; each change is taken under the element's mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "model_fixture.h"

namespace {

using namespace yix_test;

TEST(ConcurrentStatus, CountersAndTextsHoldUnderManyThreads) {
  auto top = connector();
  yixDispatcherConfig& d = dispatcher(*top, "D");
  yixClientConfig& c = client(d, "C");
  constexpr int kThreads = 4;
  constexpr int kRounds = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        c.incMsgsFlowed();
        c.incMsgsSuppressed();
        c.SetStatusText(t % 2 ? "odd" : "even");
        c.SetState(t % 2 ? yixStateRun : yixStateSuspend);
        (void)c.GetMsgsFlowed();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(c.GetMsgsFlowed(), kThreads * kRounds);
  EXPECT_EQ(c.GetMsgsSuppressed(), kThreads * kRounds);
}

// A status query reads the text while the element's own thread sets it:
// every text read is one that was set, whole.
TEST(ConcurrentStatus, TheStatusTextIsReadWholeWhileAnotherThreadSetsIt) {
  auto top = connector();
  yixDispatcherConfig& d = dispatcher(*top, "D");
  yixClientConfig& c = client(d, "C");
  const std::string texts[] = {"", "the queue manager is not available", "retrying"};
  std::atomic<bool> stop{false};
  std::thread setter([&] {
    for (int i = 0; !stop.load(); ++i) c.SetStatusText(texts[i % 3].c_str());
  });
  for (int i = 0; i < 20000; ++i) {
    const KString seen = c.GetStatusText();
    const std::string text(static_cast<const char*>(seen));
    ASSERT_TRUE(text == texts[0] || text == texts[1] || text == texts[2]) << text;
  }
  stop = true;
  setter.join();
}

}  // namespace
