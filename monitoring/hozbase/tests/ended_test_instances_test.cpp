// Test instances' objects whose test process ended without removing them
// (killed, or ended by a sanitizer) go when the next test instance is set
// up; those of running processes, and every other name, stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "oslayer/named_object.h"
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

TEST(EndedTestInstances, OnlyObjectsOfEndedTestProcessesAreRemoved) {
  const std::string ended = std::to_string(endedProcess());
  const std::string own = std::to_string(getpid());
  struct Case {
    std::string name;
    bool stays;
  };
  const Case cases[] = {
      {"WYNAVOT" + ended + "X" + ended + "-1", false},
      {"WYNAVOT" + ended + "X", false},
      {"LDAPAVOJ" + ended + "X-ALIVE", false},
      {"WYNAVOT" + ended + "N2" + own + "-4", false},
      // Running processes' instances: this one's, and one since boot.
      {"WYNAVOT" + own + "Q-ALIVE", true},
      {"WYNAVOT1Q-ALIVE", true},
      // No test instance: an agent's own objects, which it sweeps itself,
      // and names of other shapes.
      {"WYNAVO" + ended + "-3", true},
      {"WYNAVOT" + ended + "-ALIVE", true},
      {"WYNAVOt" + ended + "X", true},
      {"WYNAVOT0" + ended + "X", true},
      {"OTHERT" + ended + "X", true},
  };
  for (const Case& c : cases) {
    const int fd = shm_open(("/" + c.name).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << c.name;
    close(fd);
  }
  vela_test::removeEndedTestInstances();
  for (const Case& c : cases) {
    EXPECT_EQ(exists(c.name), c.stays) << c.name;
    osl::unlinkNamed(c.name);
  }
}

}  // namespace
