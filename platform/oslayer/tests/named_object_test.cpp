#include "oslayer/named_object.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "../named_ready.h"
#include "vela_test/small_disk.h"

namespace osl {
namespace {

std::string uniqueName(const char* what) {
  return std::string("osltest") + std::to_string(getpid()) + "-" + what;
}

class NamedObjects : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& name : made_) unlinkNamed(name);
  }
  std::string name(const char* what) {
    made_.push_back(uniqueName(what));
    return made_.back();
  }
  std::vector<std::string> made_;
};

TEST_F(NamedObjects, MemoryIsCreatedOnceAndOpenedByName) {
  const std::string memoryName = name("memory");
  NamedMemory first;
  bool existed = true;
  ASSERT_EQ(NamedMemory::create(memoryName, 100, NamedAccess{}, first, existed), 0);
  EXPECT_FALSE(existed);
  std::memcpy(first.data(), "shared", 7);
  NamedMemory second;
  ASSERT_EQ(NamedMemory::create(memoryName, 50, NamedAccess{}, second, existed), 0);
  EXPECT_TRUE(existed);
  EXPECT_EQ(second.size(), 100u);
  NamedMemory third;
  ASSERT_EQ(NamedMemory::open(memoryName, third), 0);
  EXPECT_STREQ(static_cast<const char*>(third.data()), "shared");
  struct stat status {};
  ASSERT_EQ(stat(("/dev/shm/" + memoryName).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0660u);
  ASSERT_EQ(unlinkNamed(memoryName), 0);
  NamedMemory gone;
  EXPECT_EQ(NamedMemory::open(memoryName, gone), ENOENT);
  EXPECT_EQ(unlinkNamed(memoryName), ENOENT);
}

TEST_F(NamedObjects, NamesThatLeaveTheFolderAreRefused) {
  NamedMemory memory;
  bool existed = false;
  for (const char* bad : {"", "a/b", "../x"})
    EXPECT_EQ(NamedMemory::create(bad, 10, NamedAccess{}, memory, existed), EINVAL) << bad;
  EXPECT_EQ(NamedMemory::create(name("empty"), 0, NamedAccess{}, memory, existed), EINVAL);
}

// The kept path answers as an open by name does, before the object is
// made, while it exists, after it is gone, for a link and for bad names.
TEST_F(NamedObjects, AKeptPathFindsWhatAnOpenByNameFinds) {
  const std::string memoryName = name("probed");
  const std::string linkName = name("link");
  const NamedObjectPath path(memoryName);
  auto sameAsOpen = [](const std::string& of, const NamedObjectPath& kept, int expected) {
    NamedMemory opened;
    EXPECT_EQ(NamedMemory::open(of, opened), expected) << of;
    EXPECT_EQ(kept.probe(), expected) << of;
  };
  sameAsOpen(memoryName, path, ENOENT);
  NamedMemory made;
  bool existed = false;
  ASSERT_EQ(NamedMemory::create(memoryName, 10, NamedAccess{}, made, existed), 0);
  sameAsOpen(memoryName, path, 0);
  ASSERT_EQ(symlink(("/dev/shm/" + memoryName).c_str(), ("/dev/shm/" + linkName).c_str()), 0);
  sameAsOpen(linkName, NamedObjectPath(linkName), ELOOP);
  ASSERT_EQ(unlinkNamed(memoryName), 0);
  sameAsOpen(memoryName, path, ENOENT);
  for (const char* bad : {"", "a/b", "../x"}) sameAsOpen(bad, NamedObjectPath(bad), EINVAL);
}

TEST_F(NamedObjects, ManualEventStaysSetAutoEventLetsOneThrough) {
  NamedEvent manual;
  NamedEvent automatic;
  bool existed = false;
  ASSERT_EQ(NamedEvent::create(name("manual"), true, NamedAccess{}, manual, existed), 0);
  ASSERT_EQ(NamedEvent::create(name("auto"), false, NamedAccess{}, automatic, existed), 0);
  EXPECT_EQ(manual.wait(0), ETIMEDOUT);
  ASSERT_EQ(manual.set(), 0);
  EXPECT_EQ(manual.wait(0), 0);
  EXPECT_EQ(manual.wait(0), 0);
  ASSERT_EQ(manual.reset(), 0);
  EXPECT_EQ(manual.wait(0), ETIMEDOUT);
  ASSERT_EQ(automatic.set(), 0);
  ASSERT_EQ(automatic.set(), 0);
  EXPECT_EQ(automatic.wait(0), 0);
  EXPECT_EQ(automatic.wait(10), ETIMEDOUT);
}

// The flag word is shared memory another process may scribble on: any
// value but 0 is a raise, taken by one wait, never a wait that returns at
// once without taking it.
TEST_F(NamedObjects, AnEventWordOfAnyNonZeroValueIsOneRaise) {
  constexpr size_t kSignalledOffset = 8;
  for (const uint32_t stray : {2u, 0x80000000u, 0xFFFFFFFFu}) {
    for (const bool manualReset : {false, true}) {
      const std::string eventName = name(manualReset ? "straymanual" : "strayauto");
      NamedEvent event;
      bool existed = false;
      ASSERT_EQ(NamedEvent::create(eventName, manualReset, NamedAccess{}, event, existed), 0);
      NamedMemory raw;
      ASSERT_EQ(NamedMemory::open(eventName, raw), 0);
      ASSERT_GE(raw.size(), kSignalledOffset + sizeof stray);
      std::memcpy(static_cast<char*>(raw.data()) + kSignalledOffset, &stray, sizeof stray);
      EXPECT_EQ(event.wait(10000), 0) << stray;
      EXPECT_EQ(event.wait(0), manualReset ? 0 : ETIMEDOUT) << stray;
      ASSERT_EQ(unlinkNamed(eventName), 0);
    }
  }
}

TEST_F(NamedObjects, OpenedEventWakesTheCreatorsWaiter) {
  const std::string eventName = name("wake");
  NamedEvent created;
  bool existed = false;
  ASSERT_EQ(NamedEvent::create(eventName, false, NamedAccess{}, created, existed), 0);
  NamedEvent opened;
  ASSERT_EQ(NamedEvent::open(eventName, opened), 0);
  int result = -1;
  std::thread waiter([&] { result = created.wait(-1); });
  ASSERT_EQ(opened.set(), 0);
  waiter.join();
  EXPECT_EQ(result, 0);
}

TEST_F(NamedObjects, MutexIsNotRecursiveAndOwnedByItsThread) {
  NamedMutex mutex;
  bool existed = false;
  ASSERT_EQ(NamedMutex::create(name("mutex"), NamedAccess{}, mutex, existed), 0);
  ASSERT_EQ(mutex.lock(), 0);
  EXPECT_EQ(mutex.tryLock(), EBUSY);
  int fromOther = -1;
  std::thread([&] { fromOther = mutex.unlock(); }).join();
  EXPECT_EQ(fromOther, EPERM);
  EXPECT_EQ(mutex.unlock(), 0);
  EXPECT_EQ(mutex.unlock(), EPERM);
}

// held() reads the lock word alone: a holder in another process counts
// while it lives, and a holder killed with it taken leaves it unheld.
TEST_F(NamedObjects, MutexTellsAHolderThatLivesFromOneThatDied) {
  NamedMutex mutex;
  bool existed = false;
  const std::string mutexName = name("heldmutex");
  ASSERT_EQ(NamedMutex::create(mutexName, NamedAccess{}, mutex, existed), 0);
  EXPECT_FALSE(mutex.held());
  ASSERT_EQ(mutex.lock(), 0);
  EXPECT_TRUE(mutex.held());
  ASSERT_EQ(mutex.unlock(), 0);
  EXPECT_FALSE(mutex.held());

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NamedMutex opened;
    const char taken = NamedMutex::open(mutexName, opened) == 0 && opened.lock() == 0 ? 'y' : 'n';
    if (write(ready[1], &taken, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  ASSERT_EQ(taken, 'y');
  EXPECT_TRUE(mutex.held()) << "the child holds it";
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(mutex.held()) << "its holder died";
  EXPECT_EQ(mutex.tryLock(), EOWNERDEAD);
  EXPECT_TRUE(mutex.held());
  EXPECT_EQ(mutex.unlock(), 0);
}

// A creator killed between making the memory and marking it ready leaves
// zeros: a later create fills it in its place (an event opened by name
// alone cannot, not knowing its kind).
TEST_F(NamedObjects, ObjectsLeftUnmarkedByADeadCreatorAreTakenOver) {
  const std::string mutexName = name("deadmutex");
  const std::string eventName = name("deadevent");
  bool existed = false;
  for (const std::string& left : {mutexName, eventName}) {
    NamedMemory zeros;
    ASSERT_EQ(NamedMemory::create(left, 64, NamedAccess{}, zeros, existed), 0);
  }
  NamedEvent byName;
  EXPECT_EQ(NamedEvent::open(eventName, byName), ETIMEDOUT);

  NamedMutex mutex;
  ASSERT_EQ(NamedMutex::create(mutexName, NamedAccess{}, mutex, existed), 0);
  EXPECT_TRUE(existed);
  ASSERT_EQ(mutex.lock(), 0);
  NamedMutex again;
  ASSERT_EQ(NamedMutex::open(mutexName, again), 0);
  EXPECT_EQ(again.tryLock(), EBUSY);
  EXPECT_EQ(mutex.unlock(), 0);

  NamedEvent event;
  ASSERT_EQ(NamedEvent::create(eventName, false, NamedAccess{}, event, existed), 0);
  EXPECT_TRUE(existed);
  ASSERT_EQ(NamedEvent::open(eventName, byName), 0);
  EXPECT_EQ(event.wait(0), ETIMEDOUT);
  ASSERT_EQ(byName.set(), 0);
  EXPECT_EQ(event.wait(0), 0);
  EXPECT_EQ(event.wait(0), ETIMEDOUT);
}

// renew() sets the mutex up afresh in place, and a second renew() finds
// the first one's mutex, held, instead of making another under it.
void expectRenewedOnce(const std::string& objectName) {
  NamedMutex first;
  ASSERT_EQ(NamedMutex::renew(objectName, NamedAccess{}, first), 0);
  ASSERT_EQ(first.lock(), 0);
  NamedMutex second;
  ASSERT_EQ(NamedMutex::renew(objectName, NamedAccess{}, second), 0);
  EXPECT_TRUE(second.held());
  std::thread([&] { EXPECT_EQ(second.tryLock(), EBUSY); }).join();
  EXPECT_EQ(first.unlock(), 0);
}

// A mutex another version laid out (its ready word neither mark nor zero)
// is no use to create() and stays so; renew() sets it up afresh in place,
// and a second renew() finds the first one's mutex, held, instead of making
// another under it.
TEST_F(NamedObjects, AMutexOfAnotherLayoutIsRenewedInPlaceOnce) {
  const std::string foreign = name("foreignmutex");
  bool existed = false;
  {
    NamedMemory left;
    ASSERT_EQ(NamedMemory::create(foreign, 64, NamedAccess{}, left, existed), 0);
    std::memset(left.data(), 0xab, left.size());
  }
  NamedMutex refused;
  EXPECT_EQ(NamedMutex::create(foreign, NamedAccess{}, refused, existed), ETIMEDOUT);
  expectRenewedOnce(foreign);
}

// A mutex whose set-up was taken over by a process killed before it marked
// it ready (and by one killed while retaking it) holds no one's lock once
// nobody has it open: renew() sets it up after its wait, and a second
// renew() finds that mutex, held.
TEST_F(NamedObjects, AMutexWhoseTakerDiedIsRenewedInPlaceOnce) {
  for (const uint32_t mark : {osl::kNamedTakenOver, osl::kNamedRetaken}) {
    SCOPED_TRACE(mark);
    const std::string stuck = name("stuckmutex");
    bool existed = false;
    {
      NamedMemory left;
      ASSERT_EQ(NamedMemory::create(stuck, 64, NamedAccess{}, left, existed), 0);
      std::memset(left.data(), 0, left.size());
      std::memcpy(left.data(), &mark, sizeof mark);
    }
    expectRenewedOnce(stuck);
  }
}

// Another local user who makes a name first (every user can write in
// /dev/shm) must not have this process write into, or read from, an object
// of theirs.
constexpr uid_t kOtherUser = 65534;

// Makes the object as the other user, with the given mode; false when this
// process cannot act as another user.
bool madeByAnotherUser(const std::string& objectName, mode_t mode) {
  if (geteuid() != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(1);
    NamedMemory taken;
    bool existed = false;
    NamedAccess wide;
    wide.mode = mode;
    _exit(NamedMemory::create(objectName, 4096, wide, taken, existed) == 0 && !existed ? 0 : 2);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST_F(NamedObjects, ANameAnotherUserTookFirstIsNeitherCreatedNorOpened) {
  const std::string memoryName = name("takenmemory");
  const std::string mutexName = name("takenmutex");
  const std::string eventName = name("takenevent");
  for (const std::string& taken : {memoryName, mutexName, eventName})
    if (!madeByAnotherUser(taken, 0666)) GTEST_SKIP() << "needs root to act as another user";
  bool existed = false;
  NamedMemory memory;
  EXPECT_EQ(NamedMemory::create(memoryName, 100, NamedAccess{}, memory, existed), EACCES);
  NamedMutex mutex;
  EXPECT_EQ(NamedMutex::create(mutexName, NamedAccess{}, mutex, existed), EACCES);
  NamedEvent event;
  EXPECT_EQ(NamedEvent::create(eventName, false, NamedAccess{}, event, existed), EACCES);
  EXPECT_EQ(NamedMemory::open(memoryName, memory), EACCES);
  EXPECT_EQ(NamedMutex::open(mutexName, mutex), EACCES);
  EXPECT_EQ(NamedEvent::open(eventName, event), EACCES);
  EXPECT_FALSE(memory.mapped());
}

// The owners an opener trusts: its own user, root, a named user, or (for
// an opener of its partners' objects) anyone; never an object wider than
// the channel's mode.
TEST_F(NamedObjects, AnOpenTrustsTheOwnersAndTheModeItIsTold) {
  const std::string narrow = name("othernarrow");
  const std::string wide = name("otherwide");
  if (!madeByAnotherUser(narrow, 0660) || !madeByAnotherUser(wide, 0666))
    GTEST_SKIP() << "needs root to act as another user";
  NamedAccess trustingThem;
  trustingThem.trustedOwner = kOtherUser;
  NamedAccess partners;
  partners.anyOwner = true;
  NamedAccess wider;
  wider.mode = 0666;
  wider.anyOwner = true;
  struct Case {
    const std::string& object;
    const NamedAccess& access;
    int expected;
  };
  const Case cases[] = {{narrow, NamedAccess{}, EACCES}, {narrow, trustingThem, 0},
                        {narrow, partners, 0},           {wide, trustingThem, EACCES},
                        {wide, partners, EACCES},        {wide, wider, 0}};
  for (const Case& c : cases) {
    NamedMemory opened;
    EXPECT_EQ(NamedMemory::open(c.object, opened, c.access), c.expected) << c.object;
    EXPECT_EQ(opened.mapped(), c.expected == 0);
  }
}

// Its own object left wider than the mode (an earlier run under another
// umask) is narrowed and taken.
TEST_F(NamedObjects, AnOwnObjectLeftWiderIsNarrowedWhenCreatedAgain) {
  const std::string memoryName = name("ownwide");
  NamedAccess wide;
  wide.mode = 0666;
  NamedMemory first;
  bool existed = false;
  ASSERT_EQ(NamedMemory::create(memoryName, 64, wide, first, existed), 0);
  NamedMemory opened;
  EXPECT_EQ(NamedMemory::open(memoryName, opened), EACCES) << "wider than 0660";
  NamedMemory again;
  ASSERT_EQ(NamedMemory::create(memoryName, 64, NamedAccess{}, again, existed), 0);
  EXPECT_TRUE(existed);
  struct stat status {};
  ASSERT_EQ(stat(("/dev/shm/" + memoryName).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0660u);
  EXPECT_EQ(NamedMemory::open(memoryName, opened), 0);
}

TEST_F(NamedObjects, UsersByNameOrNumber) {
  EXPECT_EQ(userNamed(""), static_cast<uid_t>(-1));
  EXPECT_EQ(userNamed("no-such-user-here"), static_cast<uid_t>(-1));
  EXPECT_EQ(userNamed("root"), 0u);
  EXPECT_EQ(userNamed("1234"), 1234u);
}

TEST_F(NamedObjects, UnknownGroupIsNone) {
  EXPECT_EQ(groupNamed(""), static_cast<gid_t>(-1));
  EXPECT_EQ(groupNamed("no-such-group-here"), static_cast<gid_t>(-1));
  EXPECT_EQ(groupNamed("root"), 0u);
}

// Stores into every page and tells whether all landed in the object: one
// it never got faults on a full /dev/shm (SIGBUS), and the guard then
// leaves the mapping a private copy, lost to every other process.
bool storesLand(const NamedMemory& memory) {
  auto* bytes = static_cast<volatile unsigned char*>(memory.data());
  for (size_t at = 0; at < memory.size(); at += 4096) bytes[at] = 0x5a;
  return !memory.lost();
}

// On a small /dev/shm of its own, in a mount namespace private to the test
// process (each test runs in a process of its own).
TEST(NamedMemoryOnAFullFolder, ItsPagesAreTakenAtCreateSoAFullFolderFailsTheCreateNotAStore) {
  vela_test::SmallDisk disk(1 << 20, "/dev/shm");
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  constexpr size_t kBytes = 256 * 1024;
  const std::string name = "memory-on-a-full-folder";
  NamedMemory memory;
  bool existed = true;

  // No room: refused with the error a failed create gives, nothing left.
  ASSERT_TRUE(disk.fill());
  EXPECT_EQ(NamedMemory::create(name, kBytes, NamedAccess{}, memory, existed), ENOSPC);
  EXPECT_FALSE(memory.mapped());
  EXPECT_TRUE(namedObjectsStartingWith(name).empty());

  // Made with room, then the folder fills: every store still lands.
  disk.free();
  ASSERT_EQ(NamedMemory::create(name, kBytes, NamedAccess{}, memory, existed), 0);
  ASSERT_TRUE(disk.fill());
  EXPECT_TRUE(storesLand(memory));
  memory.unmap();

  // One an older run left with holes is backed when created again, or
  // refused while there is no room for it.
  ASSERT_EQ(unlinkNamed(name), 0);
  disk.free();
  const int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, kBytes), 0);
  ::close(fd);
  ASSERT_TRUE(disk.fill());
  EXPECT_EQ(NamedMemory::create(name, kBytes, NamedAccess{}, memory, existed), ENOSPC);
  EXPECT_TRUE(existed);
  EXPECT_FALSE(memory.mapped());
  disk.free();
  ASSERT_EQ(NamedMemory::create(name, kBytes, NamedAccess{}, memory, existed), 0);
  ASSERT_TRUE(disk.fill());
  EXPECT_TRUE(storesLand(memory));
}

}  // namespace
}  // namespace osl
