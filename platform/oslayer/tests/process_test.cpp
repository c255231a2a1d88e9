/*
 * Compares what the library says about the running process with the system's own answers: the host
 * name, the process id and the kernel's thread ids, also across a thread and a fork.
 */
#include "oslayer/process.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

TEST(Process, ComputerNameIsFirstHostLabelCutTo15) {
  const std::string name = osl::computerName();
  ASSERT_FALSE(name.empty());
  EXPECT_LE(name.size(), 15u);
  EXPECT_EQ(name.find('.'), std::string::npos);
  char host[256] = {};
  // One byte less than the zeroed buffer, so a name that fills it still ends in a null.
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(std::string(host).rfind(name, 0), 0u);
}

TEST(Process, IdsAndProgramPath) {
  EXPECT_EQ(osl::processId(), static_cast<uint32_t>(getpid()));
  EXPECT_NE(osl::threadId(), 0u);
  EXPECT_NE(osl::programPath().find("oslayer_tests"), std::string::npos);
}

// The id is kept per thread: each thread, and the thread of a forked child,
// gets its own kernel id, never the one its parent had.
TEST(Process, ThreadIdIsTheKernelsIdOfEachThreadAndOfAForkedChild) {
  // Asked before the fork, so that the child inherits whatever this thread has kept of its id.
  const uint64_t own = osl::threadId();
  EXPECT_EQ(own, static_cast<uint64_t>(syscall(SYS_gettid)));
  uint64_t other = 0;
  uint64_t otherKernel = 0;
  std::thread([&] {
    other = osl::threadId();
    otherKernel = static_cast<uint64_t>(syscall(SYS_gettid));
  }).join();
  EXPECT_EQ(other, otherKernel);
  EXPECT_NE(other, own);
  const pid_t child = fork();
  if (child == 0) {
    const bool fresh =
        osl::threadId() == static_cast<uint64_t>(syscall(SYS_gettid)) && osl::threadId() != own;
    // _exit ends the child without running the exit handlers it copied from the test program.
    _exit(fresh ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(osl::threadId(), own);
}
