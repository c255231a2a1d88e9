// Process identity and liveness: this process is alive, a child that ended
// (reaped or a zombie) is not, and an id with another start time is another
// process.
#include "oslayer/process_identity.h"
#include "oslayer/named_object.h"
#include "oslayer/process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ProcessIdentity, ThisProcessIsAlive) {
  const osl::ProcessIdentity self = osl::thisProcess();
  EXPECT_EQ(self.pid, getpid());
  EXPECT_GT(self.start, 0);
  EXPECT_TRUE(osl::processAlive(self));
  EXPECT_FALSE(osl::processAlive({self.pid, self.start + 1}));  // a reused id
  EXPECT_FALSE(osl::processAlive({0, self.start}));
  EXPECT_FALSE(osl::processAlive({-1, self.start}));
}

// The exit status of a child that runs `body` with no descriptor left, so
// that no /proc entry can be read; 3 or 4 when the limit could not be set
// or did not bite, -1 when the child did not exit.
int exitWithNoDescriptors(const std::function<int()>& body) {
  // The child's first read made here once: what the read needs the first
  // time (the sanitizers' type checks) is then not loaded with no
  // descriptor left.
  if (!std::ifstream("/proc/self/stat")) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NOFILE, &none) != 0) _exit(3);
    if (std::ifstream("/proc/self/stat")) _exit(4);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// An owner whose /proc entry cannot be read is still alive: a child with no
// descriptor left asks about its living parent.
TEST(ProcessIdentity, AnOwnerWhoseEntryCannotBeReadIsAlive) {
  const osl::ProcessIdentity parent = osl::thisProcess();
  EXPECT_EQ(exitWithNoDescriptors([&] { return osl::processAlive(parent) ? 0 : 1; }), 0);
}

// An id whose /proc entry cannot be read may still be the living process
// that owns what was made under it, and may hold any object; an id no
// process has is still known to have none.
TEST(ProcessIdentity, AnEntryThatCannotBeReadIsNoProofOfAnEnd) {
  const pid_t parent = getpid();
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const int status = exitWithNoDescriptors([&] {
    if (!osl::processRanAt(parent, time(nullptr))) return 1;
    if (!osl::processHoldsNamed(parent, "VELANOSUCHOBJECT", geteuid())) return 2;
    return osl::processRanAt(ended, time(nullptr)) ? 5 : 0;
  });
  EXPECT_EQ(status, 0) << "1: taken as started later; 2: taken as holding nothing; "
                          "5: an ended id taken as running";
}

// The read calls this thread has made so far, as the kernel counts them.
int64_t readCallsOfThisThread() {
  std::ifstream io("/proc/self/task/" + std::to_string(gettid()) + "/io");
  for (std::string line; std::getline(io, line);)
    if (line.rfind("syscr:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

// A waiting get asks about its own units at every look: the answer for this
// process itself comes without reading /proc.
TEST(ProcessIdentity, AskingAboutItselfReadsNothing) {
  const osl::ProcessIdentity self = osl::thisProcess();
  const int64_t before = readCallsOfThisThread();
  ASSERT_GE(before, 0);
  bool alive = true;
  for (int i = 0; i < 200; ++i) alive = osl::processAlive(self) && alive;
  const int64_t after = readCallsOfThisThread();
  EXPECT_TRUE(alive);
  // The two reads of the counter itself, and room for a stray one.
  EXPECT_LE(after - before, 8) << "each look at this process read /proc";
}

TEST(ProcessIdentity, ChildKnowsItselfAndIsDeadOnceEnded) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const osl::ProcessIdentity own = osl::thisProcess();  // asked afresh after fork
    (void)!write(report[1], &own, sizeof own);
    pause();
    _exit(0);
  }
  close(report[1]);
  osl::ProcessIdentity theirs;
  ASSERT_EQ(read(report[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
  close(report[0]);
  EXPECT_EQ(theirs.pid, child);
  EXPECT_GT(theirs.start, 0);
  EXPECT_TRUE(osl::processAlive(theirs));
  kill(child, SIGKILL);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(osl::processAlive(theirs));  // a zombie
  EXPECT_FALSE(osl::processRanAt(child, time(nullptr)));
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(osl::processAlive(theirs));
}

// Something made an hour before this process started was another's, even
// under this process's id.
TEST(ProcessIdentity, RanAtKnowsWhenTheProcessStarted) {
  const int64_t now = time(nullptr);
  EXPECT_TRUE(osl::processRanAt(getpid(), now));
  EXPECT_TRUE(osl::processRanAt(1, now));
  EXPECT_FALSE(osl::processRanAt(getpid(), now - 3600));
  EXPECT_FALSE(osl::processRanAt(0, now));
  EXPECT_FALSE(osl::processRanAt(-5, now));
}

TEST(ProcessIdentity, BootStampIsTheKernelsBootId) {
  std::ifstream file("/proc/sys/kernel/random/boot_id");
  std::string expected;
  std::getline(file, expected);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(osl::bootStamp(), expected);
  EXPECT_EQ(osl::bootStamp(), osl::bootStamp());
}

}  // namespace
