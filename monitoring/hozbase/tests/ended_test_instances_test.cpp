// Test instances' objects whose test process ended without removing them
// (killed, or ended by a sanitizer) go when the next test instance is set
// up; those of running processes, of instances no test marked (a product
// instance may take the same shape), of other pid namespaces and of other
// users stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "oslayer/named_object.h"
#include "oslayer/process_identity.h"
#include "vela_test/named_objects.h"

namespace {

pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

bool exists(const std::string& name) { return osl::NamedObjectPath(name).probe() != ENOENT; }

constexpr uid_t kOtherUser = 65534;

void makeObject(const std::string& name, bool otherUser) {
  const int fd = shm_open(("/" + name).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << name;
  if (otherUser) {
    EXPECT_EQ(fchown(fd, kOtherUser, static_cast<gid_t>(-1)), 0) << name;
  }
  close(fd);
}

TEST(EndedTestInstances, OnlyMarkedInstancesOfEndedTestProcessesAreRemoved) {
  const bool root = geteuid() == 0;
  const std::string here = vela_test::pidNamespace();
  ASSERT_FALSE(here.empty());
  const osl::ProcessIdentity self = osl::thisProcess();
  const osl::ProcessIdentity ended{endedProcess(), self.start};
  const osl::ProcessIdentity reused{self.pid, self.start + 1};
  const std::string endedId = std::to_string(ended.pid);
  enum class Mark { kNone, kHere, kOtherSpace, kOtherUser };
  struct Case {
    std::string instance;
    osl::ProcessIdentity owner;
    Mark mark;
    bool objectOfOtherUser;
    bool stays;
  };
  const Case cases[] = {
      // Marked by a process that has ended, or whose id another took.
      {"T" + endedId + "X", ended, Mark::kHere, false, false},
      {"J" + endedId + "Q", reused, Mark::kHere, false, false},
      // A running test process's own.
      {"T" + std::to_string(self.pid) + "Q", self, Mark::kHere, false, true},
      // Product instances of the test shape: never marked.
      {"A" + endedId + "X", ended, Mark::kNone, false, true},
      {"V2PROD", ended, Mark::kNone, false, true},
      // A test in another pid namespace that shares the objects.
      {"N" + endedId + "X", ended, Mark::kOtherSpace, false, true},
      // Another user's mark, or another user's object of a swept instance.
      {"U" + endedId + "X", ended, Mark::kOtherUser, false, true},
      {"W" + endedId + "X", ended, Mark::kHere, true, root},
  };
  for (const Case& c : cases) {
    if (!root && (c.mark == Mark::kOtherUser || c.objectOfOtherUser)) continue;
    makeObject("WYNAVO" + c.instance + "-ALIVE", c.objectOfOtherUser);
    makeObject("LDAPAVO" + c.instance + "-12-4", c.objectOfOtherUser);
    if (c.mark == Mark::kNone) continue;
    const std::string space = c.mark == Mark::kOtherSpace ? here + "1" : here;
    makeObject(vela_test::testInstanceMark(c.instance, space, c.owner), c.mark == Mark::kOtherUser);
  }
  vela_test::removeEndedTestInstances();
  for (const Case& c : cases) {
    if (!root && (c.mark == Mark::kOtherUser || c.objectOfOtherUser)) continue;
    for (const std::string& name :
         {"WYNAVO" + c.instance + "-ALIVE", "LDAPAVO" + c.instance + "-12-4"}) {
      EXPECT_EQ(exists(name), c.stays) << name;
      osl::unlinkNamed(name);
    }
    for (const std::string& mark :
         osl::namedObjectsStartingWith(vela_test::kTestInstanceMark + c.instance + "-"))
      osl::unlinkNamed(mark);
  }
}

// A test process that dies before its exit handlers run leaves its mark
// with its objects, so the next instance finds them.
TEST(EndedTestInstances, AKilledTestProcessLeavesItsInstanceToBeSwept) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  if (child == 0) {
    const std::string instance = "T" + std::to_string(getpid()) + "K";
    const bool marked = vela_test::markTestInstance(instance);
    const int fd = shm_open(("/WYNAVO" + instance + "-ALIVE").c_str(), O_CREAT | O_RDWR, 0600);
    const char made = marked && fd >= 0 ? 1 : 0;
    if (write(report[1], &made, 1) != 1) _exit(2);
    _exit(0);
  }
  close(report[1]);
  char made = 0;
  ASSERT_EQ(read(report[0], &made, 1), 1);
  close(report[0]);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  ASSERT_EQ(made, 1);
  const std::string instance = "T" + std::to_string(child) + "K";
  ASSERT_TRUE(exists("WYNAVO" + instance + "-ALIVE"));
  EXPECT_GE(vela_test::removeEndedTestInstances(), 1);
  EXPECT_FALSE(exists("WYNAVO" + instance + "-ALIVE"));
  EXPECT_TRUE(osl::namedObjectsStartingWith(vela_test::kTestInstanceMark + instance + "-").empty());
}

}  // namespace
