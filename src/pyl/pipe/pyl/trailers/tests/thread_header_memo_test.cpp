#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "trailers/service_header_memo.h"
#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"
#include "trailers/thread_header_memo.h"

namespace pyl::test {
namespace {

// A header's text as it lies in a block, and what it was read as.
struct MemoHeader {
  char text[PYLST_V1_HEADER];
  ServiceTrailerHeader reading{};

  explicit MemoHeader(uint32_t method) {
    std::memset(text, 'h', sizeof text);
    std::memcpy(text, &method, sizeof method);
    reading.method = method;
    reading.version = 1;
  }
};

bool foundInMemo(const MemoHeader& header) {
  ServiceTrailerHeader read{};
  return threadHeaderMemo().recall(header.text, read) && read.method == header.reading.method;
}

bool keptInMemo(const MemoHeader& header) {
  ServiceHeaderMemo* memo = threadHeaderMemoToFill();
  if (memo) memo->remember(header.text, header.reading);
  return memo != nullptr;
}

TEST(ThreadHeaderMemo, AThreadFindsOnlyTheHeadersItKept) {
  const MemoHeader header(4242);
  bool keeperFound = false;
  bool otherFound = true;
  std::thread keeper([&] {
    EXPECT_FALSE(foundInMemo(header));
    ASSERT_TRUE(keptInMemo(header));
    keeperFound = foundInMemo(header);
    std::thread([&] { otherFound = foundInMemo(header); }).join();
  });
  keeper.join();
  EXPECT_TRUE(keeperFound);
  EXPECT_FALSE(otherFound);
}

// The memos held while the threads run and after they have ended: a thread
// that only looks headers up holds none.
TEST(ThreadHeaderMemo, AThreadHoldsAMemoFromItsFirstKeptHeaderToItsEnd) {
  const struct {
    int threads;
    bool keep;
  } cases[] = {{1, false}, {1, true}, {8, false}, {8, true}};
  for (const auto& c : cases) {
    const size_t before = threadHeaderMemosHeld();
    std::latch ready(c.threads);
    std::latch release(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < c.threads; ++i) {
      threads.emplace_back([&, i] {
        const MemoHeader header(static_cast<uint32_t>(i));
        if (c.keep) {
          EXPECT_TRUE(keptInMemo(header));
        }
        EXPECT_EQ(foundInMemo(header), c.keep);
        ready.count_down();
        release.wait();
      });
    }
    ready.wait();
    EXPECT_EQ(threadHeaderMemosHeld(), before + (c.keep ? c.threads : 0))
        << c.threads << " threads, keeping " << c.keep;
    release.count_down();
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(threadHeaderMemosHeld(), before) << c.threads << " threads, keeping " << c.keep;
  }
}

// A thread-local whose destructor runs after the memo has been freed (it was
// made before the memo) and keeps a header then.
struct LateKeeper {
  bool* keptAtEnd = nullptr;
  ~LateKeeper() {
    if (keptAtEnd) *keptAtEnd = keptInMemo(MemoHeader(7));
  }
};
thread_local LateKeeper lateKeeper;

TEST(ThreadHeaderMemo, AHeaderKeptAsTheThreadEndsLeavesNoMemoBehind) {
  const size_t before = threadHeaderMemosHeld();
  bool keptAtEnd = true;
  std::thread([&] {
    lateKeeper.keptAtEnd = &keptAtEnd;
    ASSERT_TRUE(keptInMemo(MemoHeader(6)));
  }).join();
  EXPECT_FALSE(keptAtEnd);
  EXPECT_EQ(threadHeaderMemosHeld(), before);
}

}  // namespace
}  // namespace pyl::test
