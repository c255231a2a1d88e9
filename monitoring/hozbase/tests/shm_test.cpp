/*
 * Exercises shared memory segments between processes: one side makes a segment, and the other
 * opens it from its stored ShmInfo or finds it through the name the instance publishes. Forked
 * children act as the other side and answer with one letter, which also orders the steps of the
 * two processes. The remaining tests cover growth, opening after removal, group and mode, and a
 * published name that another user already holds.
 */
#include "hozbase/shm.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::ChildProcess;

class ShmTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::initializeOwnInstance(); }
  testing::TraceCapture trace;
};

TEST_F(ShmTest, AnotherProcessSeesTheBytes) {
  Shm mine(3, 4096);
  ASSERT_TRUE(mine.valid);
  EXPECT_EQ(mine.initialized, 0);
  ASSERT_EQ(mine.shmwrite("hello", 100, 6), 1);
  ShmInfo stored;
  mine.GetInfo(&stored);
  // The info must be filled before the child starts, since the child works on its own copy of this
  // memory from then on.
  ChildProcess reader([&stored](int report) {
    Shm theirs(stored);
    char text[6] = {};
    const bool read = theirs.valid && theirs.shmread(text, 100, 6) == 1;
    ChildProcess::say(report, read && std::strcmp(text, "hello") == 0 ? 'S' : 'x');
    ChildProcess::say(report, theirs.shmwrite("world", 200, 6) == 1 ? 'W' : 'x');
  });
  EXPECT_EQ(reader.next(), 'S');
  // W is sent after the child's write has returned, so the bytes at 200 are complete when they are
  // compared below.
  EXPECT_EQ(reader.next(), 'W');
  EXPECT_EQ(reader.end(false), 0);
  EXPECT_STREQ(static_cast<const char*>(mine.EntryAt(200)), "world");
  // Out of the mapping: refused, not written.
  EXPECT_EQ(mine.shmwrite("x", 4096, 1), 0);
  EXPECT_EQ(mine.EntryAt(4096), nullptr);
}

TEST_F(ShmTest, PublishedByTheBarePrefixAndFound) {
  {
    // Nothing is published yet in this instance, so the search must fail instead of making an
    // empty segment.
    Shm nobody(5, 0);
    EXPECT_EQ(nobody.valid, 0);
  }
  Shm first(4, 256);
  ASSERT_TRUE(first.valid);
  ASSERT_EQ(first.shmwrite("first", 0, 6), 1);
  // Published while the first is still mapped: the name must lead to the newest segment, not the
  // oldest.
  Shm second(4, 256);
  ASSERT_TRUE(second.valid);
  ASSERT_EQ(second.shmwrite("second", 0, 7), 1);
  ChildProcess finder([](int report) {
    Shm found(5, 0);
    const bool second =
        found.valid && std::strcmp(static_cast<char*>(found.EntryAt(0)), "second") == 0;
    ChildProcess::say(report, second ? 'F' : 'x');
  });
  EXPECT_EQ(finder.next(), 'F');
}

TEST_F(ShmTest, EntryGrowsKeepingTheBytes) {
  auto* table = new Shm(3, 26680);
  std::vector<unsigned char> pattern(26680);
  // Values run from 1 to 251, never 0, so kept bytes differ from the zeros of the grown part. The
  // period does not divide a page: byte 4096 holds 81 where byte 0 holds 1, so a shifted copy
  // shows.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<unsigned char>(i % 251 + 1);
  ASSERT_EQ(table->shmwrite(pattern.data(), 0, pattern.size()), 1);
  ShmInfo old;
  table->GetInfo(&old);
  // Entry takes the address of the pointer and may put another object there, so the table lives on
  // the heap and is used and deleted only through the pointer as it stands after the call.
  ASSERT_EQ(Entry(&table, 26680, 53360), 1);
  ASSERT_EQ(table->Size(), size_t{53360});
  EXPECT_FALSE(table->isSameInfo(old));
  EXPECT_EQ(std::memcmp(table->EntryAt(0), pattern.data(), pattern.size()), 0);
  const auto* rest = static_cast<const unsigned char*>(table->EntryAt(26680));
  EXPECT_TRUE(std::all_of(rest, rest + 26680, [](unsigned char b) { return b == 0; }));
  delete table;
}

TEST_F(ShmTest, OpeningAfterTheCreatorCleanedIsInvalid) {
  ShmInfo stored;
  {
    Shm mine(3, 64);
    mine.GetInfo(&stored);
  }
  Shm late(stored);
  EXPECT_EQ(late.valid, 0);
  EXPECT_EQ(late.LastError, ENOENT);
  EXPECT_TRUE(
      trace.saw("FAILED_CREATEFILEMAPPING, " + stored.key.text() + " " + std::to_string(ENOENT)));
}

TEST_F(ShmTest, SegmentsAreGroupReadableInTheConfiguredGroup) {
  // A supplementary group of ours when there is one, else our own.
  std::vector<gid_t> groups(64);
  // With more than 64 groups the call returns -1, the loop does not run and our own group stays
  // chosen.
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  gid_t wanted = getegid();
  for (int i = 0; i < count; ++i)
    if (groups[i] != getegid()) wanted = groups[i];
  const group* entry = getgrgid(wanted);
  ASSERT_NE(entry, nullptr);
  setenv("HOZGROUP", entry->gr_name, 1);
  testing::initializeOwnInstance();
  Shm mine(3, 64);
  // Cleared before the assertions, as a failing one leaves the test at once and later tests would
  // inherit the group.
  unsetenv("HOZGROUP");
  ASSERT_TRUE(mine.valid);
  struct stat status {};
  ASSERT_EQ(stat(("/dev/shm/" + mine.info.key.text()).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0660u);
  EXPECT_EQ(status.st_gid, wanted);
}

// What a local user without rights can do before the agent starts: make
// the published name itself, world-writable, naming a segment of theirs.
// The agent must not publish its anchor there, and an exit must map
// neither that name nor the segment it names.
constexpr uid_t kOtherUser = 65534;

// Runs the body in a forked child, so its result comes back only as an exit status and its changes
// to variables are lost. False also means that we are not root or that the body failed.
bool asAnotherUser(const std::function<bool()>& body) {
  if (geteuid() != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(1);
    _exit(body() ? 0 : 2);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST_F(ShmTest, APublishedNameAnotherUserTookFirstIsNotUsed) {
  const std::string published = NamePrefix();
  const std::string theirs = NamePrefix() + "theirs";
  const bool taken = asAnotherUser([&] {
    osl::NamedAccess wide;
    wide.mode = 0666;
    bool existed = false;
    osl::NamedMemory segment;
    osl::NamedMemory names;
    if (osl::NamedMemory::create(theirs, 4096, wide, segment, existed) != 0 ||
        osl::NamedMemory::create(published, sizeof(ShmInfo), wide, names, existed) != 0)
      return false;
    const Key key(theirs.c_str(), 3);
    // The key lies at the start of the object and its text four bytes in, where the check below
    // reads the name to see that it was not overwritten.
    std::memcpy(names.data(), &key, sizeof key);
    return true;
  });
  if (!taken) GTEST_SKIP() << "needs root to act as another user";
  {
    Shm agent(4, 4096);
    EXPECT_FALSE(agent.valid) << "the agent published into another user's object";
    osl::NamedMemory names;
    osl::NamedAccess anyone;
    anyone.anyOwner = true;
    anyone.mode = 0666;
    ASSERT_EQ(osl::NamedMemory::open(published, names, anyone), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(names.data()) + 4), theirs);
  }
  ChildProcess exit([](int report) {
    PlatformInitialize("hozsexit", 1);
    Shm found(5, 0);
    ChildProcess::say(report, found.valid ? 'M' : 'R');
  });
  EXPECT_EQ(exit.next(), 'R') << "the exit mapped the other user's segment";
  osl::unlinkNamed(published);
  osl::unlinkNamed(theirs);
}

}  // namespace
}  // namespace hoz
