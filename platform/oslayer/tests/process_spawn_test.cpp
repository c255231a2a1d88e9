/*
 * Starts programs with spawnDetached and checks the child's session, start time and place in the
 * process list, and the errno returned when nothing could be started.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <gtest/gtest.h>

#include "oslayer/process.h"

namespace osl {
namespace {

TEST(ProcessSpawn, ChildRunsInASessionOfItsOwnUntilReaped) {
  int64_t pid = 0;
  ASSERT_EQ(spawnDetached({"sleep", "60"}, pid), 0);
  ASSERT_GT(pid, 0);
  EXPECT_GT(processStartTime(pid), 0);
  // Equal is allowed: both processes may have started within one step of the clock.
  EXPECT_GE(processStartTime(pid), processStartTime(getpid()));
  // setsid runs in the child before exec: wait until it has.
  for (int i = 0; i < 2000 && getsid(static_cast<pid_t>(pid)) != pid; ++i) usleep(1000);
  EXPECT_EQ(getsid(static_cast<pid_t>(pid)), pid);
  const std::vector<int64_t> running = runningProcesses();
  EXPECT_NE(std::find(running.begin(), running.end(), pid), running.end());
  EXPECT_NE(std::find(running.begin(), running.end(), int64_t{getpid()}), running.end());
  kill(static_cast<pid_t>(pid), SIGKILL);
  waitpid(static_cast<pid_t>(pid), nullptr, 0);
  // Asked after waitpid, as a killed child keeps its id as a zombie until it is reaped.
  EXPECT_EQ(processStartTime(pid), -1);
}

TEST(ProcessSpawn, MissingProgramGivesTheErrno) {
  int64_t pid = 99;
  EXPECT_EQ(spawnDetached({"/nonexistent/program"}, pid), ENOENT);
  // The 99 set above makes this 0 proof that the failed call wrote it.
  EXPECT_EQ(pid, 0);
  EXPECT_EQ(spawnDetached({}, pid), EINVAL);
}

TEST(ProcessSpawn, StartTimeOfNoProcess) {
  EXPECT_EQ(processStartTime(0), -1);
  EXPECT_EQ(processStartTime(-5), -1);
}

}  // namespace
}  // namespace osl
