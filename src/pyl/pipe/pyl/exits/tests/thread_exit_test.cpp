/*
 * Runs short-lived threads that use the library and end without terminating, then checks from the
 * test's own thread that the exit hook has removed the context, its connections and its blocks.
 * The pointers and ids the ended thread leaves are looked up in the library's tables and never
 * dereferenced, because their targets are gone by then.
 */
#include <atomic>
#include <thread>

#include "core/buffer_blocks.h"
#include "core/handle_table.h"
#include "core/tests/test_support.h"

namespace pyl::test {
namespace {

class ThreadExitTest : public CoreTest {};

// What a thread left behind when it ended without terminating.
struct LeftBehind {
  PylThreadContext* context = nullptr;
  pthread_t id{};
  HPYL connection = 0;
  void* block = nullptr;
};

LeftBehind runThreadThatForgetsToTerminate() {
  LeftBehind left;
  std::thread([&] {
    left.context = pylContextAccess();
    left.id = pthread_self();
    left.connection = newConnection();
    pylBufferAlloc(left.connection, 0, 64, &left.block);
  }).join();
  // join() returns after the thread's thread_local destructors have run, so the hook has finished
  // before the caller looks anything up.
  return left;
}

TEST_F(ThreadExitTest, EndedThreadLeavesNoContextOrHandles) {
  const LeftBehind left = runThreadThatForgetsToTerminate();
  ASSERT_NE(left.connection, 0u);
  EXPECT_EQ(contextOfThread(left.id), nullptr);
  EXPECT_EQ(resolveConnection(left.connection), nullptr);
  EXPECT_EQ(libraryBlock(left.block), nullptr);
}

TEST_F(ThreadExitTest, LaterThreadsStartWithAContextOfTheirOwn) {
  for (int round = 0; round < 8; ++round) {
    // Starts at 1, so a thread that never stored its value would fail the check for 0.
    std::atomic<uint32_t> inherited{1};
    runThreadThatForgetsToTerminate();
    std::thread([&] {
      PylThreadContext* context = pylContextAccess();
      inherited = context->firstConnection;
    }).join();
    EXPECT_EQ(inherited.load(), 0u) << round;
  }
}

TEST_F(ThreadExitTest, TerminatedContextIsNotEndedTwice) {
  onFreshThread([] { newConnection(); });
  SUCCEED() << "the hook found no context left (the sanitizers watch for a double free)";
}

}  // namespace
}  // namespace pyl::test
