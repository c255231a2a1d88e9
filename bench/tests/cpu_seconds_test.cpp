// The CPU reading of another process against what that process says of
// itself: a child burns CPU on a thread that then ends and on its main
// thread, reports its own resource use and waits until it was read.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <thread>

#include "run_env.h"

namespace {

double ownCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Spins until the process has used `seconds` of CPU in all.
void burnUntil(double seconds) {
  volatile unsigned long sink = 0;
  while (ownCpuSeconds() < seconds)
    for (int i = 0; i < 100000; ++i) sink = sink + i;
}

[[noreturn]] void child(int report, int release) {
  // Most of it on a thread that is gone before the reading.
  std::thread([] { burnUntil(0.15); }).join();
  burnUntil(0.2);
  const double own = ownCpuSeconds();
  const bool sent = write(report, &own, sizeof own) == sizeof own;
  char go = 0;
  const bool released = read(release, &go, 1) == 1;
  _exit(sent && released ? 0 : 1);
}

TEST(CpuSeconds, AnotherProcessIsReadExactlyWithItsEndedThreads) {
  int report[2], release[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) child(report[1], release[0]);
  double own = -1;
  const bool reported = read(report[0], &own, sizeof own) == sizeof own;
  const double measured = bench::cpuSeconds(std::to_string(pid));
  const double again = bench::cpuSeconds(std::to_string(pid));
  EXPECT_EQ(write(release[1], "x", 1), 1);
  int status = -1;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {report[0], report[1], release[0], release[1]}) close(fd);
  ASSERT_TRUE(reported);
  ASSERT_GE(own, 0.2);
  // The child did little between its own reading and ours: the pipe's
  // write and the start of a read. A lost thread would take 0.15 s, a
  // tick-counted figure could be off by 10 ms either way.
  EXPECT_GE(measured, own - 1e-6);
  EXPECT_LE(measured, own + 0.002);
  // The child sleeps in its read: the clock stands still.
  EXPECT_NEAR(again, measured, 0.001);
}

TEST(CpuSeconds, ThisProcessAndNoneAtAll) {
  burnUntil(0.05);
  const double before = ownCpuSeconds();
  const double self = bench::cpuSeconds("self");
  const double after = ownCpuSeconds();
  // The usage figures are the clock's, kept in microseconds and adjusted
  // into user and system parts, so they may trail it by a little.
  EXPECT_GE(self, before - 0.001);
  EXPECT_LE(self, after + 0.001);
  EXPECT_EQ(bench::cpuSeconds("not-a-process"), -1);
}

}  // namespace
