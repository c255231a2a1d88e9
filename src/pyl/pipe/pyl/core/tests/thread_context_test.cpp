#include <barrier>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/tests/test_support.h"
#include "core/thread_context.h"

namespace pyl {
namespace {

TEST(ThreadContext, TwoThreadsGetTwoContextsAndOneSetOfProcessMutexes) {
  // Contexts end with their threads: everything is looked at while both live.
  PylThreadContext* contexts[2] = {};
  PylProcessMutexes* mutexes[2] = {};
  bool fresh[2] = {};
  bool complete[2] = {};
  std::barrier bothStarted(2);
  std::thread threads[2];
  for (int i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      contexts[i] = pylContextAccess();
      mutexes[i] = &processMutexes();
      fresh[i] = contexts[i]->node.idState.counter == PYL_NO_ID_BASE;
      complete[i] = (contexts[i]->flags & PYL_CTX_MUTEXES) &&
                    contexts[i]->node.signature == PYL_NODE_SIGNATURE;
      bothStarted.arrive_and_wait();  // both alive: their thread ids differ
    });
  for (auto& t : threads) t.join();
  ASSERT_NE(contexts[0], nullptr);
  ASSERT_NE(contexts[1], nullptr);
  EXPECT_NE(contexts[0], contexts[1]);
  EXPECT_EQ(mutexes[0], mutexes[1]);
  EXPECT_TRUE(complete[0] && complete[1]);
  EXPECT_TRUE(fresh[0] && fresh[1]);
}

TEST(ThreadContext, SameThreadFindsItsContextAgain) {
  EXPECT_EQ(pylContextAccess(), pylContextAccess());
  EXPECT_EQ(contextOfThread(pthread_self()), pylContextAccess());
}

struct NodeNameCase {
  const char* env;
  const char* computer;
  std::string expected;
};

TEST(ThreadContext, NodeNameFromEnvironmentAndComputerName) {
  std::string long64(63, 'n');
  long64 += ':';
  std::string long70(70, 'x');
  std::string short63(62, 'a');
  short63 += ':';
  const NodeNameCase cases[] = {
      {nullptr, "HOST", "HOST"},
      {"N:", "HOST", "N:HOST"},
      {"NODE", "HOST", "NODE"},
      {long64.c_str(), "HOST", long64},  // 64 characters: nothing appended
      {long70.c_str(), "HOST", long70.substr(0, 64)},
      {short63.c_str(), "H", short63},  // the computer name would not fit
  };
  for (const auto& c : cases) {
    char nodeName[PYL_NODE_NAME_MAX + 1];
    composeNodeName(c.env, c.computer, nodeName);
    EXPECT_EQ(std::string(nodeName), c.expected) << (c.env ? c.env : "(unset)");
  }
}

TEST(ThreadContext, FastPathFlagFromEnvironment) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true}, {"0", false}, {"-3", false}, {"abc", false}};
  for (const auto& [value, expected] : cases) {
    setenv("PYLMQFASTPATH", value, 1);
    bool fastPath = false;
    test::onFreshThread([&] { fastPath = pylContextAccess()->flags & PYL_CTX_FASTPATH; });
    EXPECT_EQ(fastPath, expected) << value;
  }
  unsetenv("PYLMQFASTPATH");
}

TEST(ThreadContext, TerminatedContextIsReplacedByAFreshOne) {
  test::onFreshThread([] {
    PylThreadContext* first = pylContextAccess();
    first->errorStatus.Status = PYLERRSTAT_MAIN;
    pylTerminateThread(first);
    EXPECT_EQ(contextOfThread(pthread_self()), nullptr);
    PylThreadContext* second = pylContextAccess();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->errorStatus.Status, 0u);
    EXPECT_TRUE(second->flags & PYL_CTX_SYSCONFIG);
  });
}

TEST(ThreadContext, ContextTerminatedByAnotherThreadIsReplaced) {
  PylThreadContext* first = nullptr;
  PylThreadContext* second = nullptr;
  std::barrier step(2);
  std::thread owner([&] {
    first = pylContextAccess();
    step.arrive_and_wait();  // the main thread terminates it
    step.arrive_and_wait();
    second = pylContextAccess();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(contextOfThread(pthread_self()), second);
    pylTerminateThread(second);
  });
  step.arrive_and_wait();
  ASSERT_NE(first, nullptr);
  pylTerminateThread(first);
  step.arrive_and_wait();
  owner.join();
  EXPECT_NE(second, nullptr);
}

}  // namespace
}  // namespace pyl
