#include "oslayer/mapping_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/named_object.h"

namespace osl {
namespace {

constexpr size_t kBytes = 64 * 1024;

// What another process may do to an object it can open.
void shrink(const std::string& name, off_t bytes) {
  const int fd = shm_open(("/" + name).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(ftruncate(fd, bytes), 0);
  close(fd);
}

class MappingGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = "osltest" + std::to_string(getpid()) + "-guard";
    bool existed = false;
    ASSERT_EQ(NamedMemory::create(name_, kBytes, NamedAccess{}, memory_, existed), 0);
  }
  void TearDown() override {
    memory_.unmap();
    unlinkNamed(name_);
  }
  unsigned char* bytes() const { return static_cast<unsigned char*>(memory_.data()); }
  std::string name_;
  NamedMemory memory_;
};

TEST_F(MappingGuard, AnObjectShrunkUnderItsMappingReadsZerosAndIsLost) {
  std::memset(bytes(), 0x5a, kBytes);
  EXPECT_TRUE(memory_.intact());
  EXPECT_FALSE(memory_.lost());
  // Shrunk to nothing and to half: each read or write past the new end
  // completes.
  for (const off_t left : {off_t{0}, off_t{kBytes / 2}}) {
    SCOPED_TRACE(left);
    NamedMemory again;
    ASSERT_EQ(NamedMemory::open(name_, again), 0);
    shrink(name_, left);
    volatile unsigned char* at = static_cast<unsigned char*>(again.data());
    EXPECT_EQ(at[kBytes - 1], 0);
    at[kBytes - 1] = 7;
    EXPECT_EQ(at[kBytes - 1], 7) << "the private copy keeps what is written";
    EXPECT_TRUE(again.lost());
    EXPECT_FALSE(again.intact());
    EXPECT_EQ(again.unmap(), 0);
    shrink(name_, kBytes);
  }
}

TEST_F(MappingGuard, IntactFindsAShrinkBeforeAnyOtherAccessDoes) {
  shrink(name_, 0);
  EXPECT_FALSE(memory_.lost());
  EXPECT_FALSE(memory_.intact());
  EXPECT_TRUE(memory_.lost());
  NamedMemory none;
  EXPECT_FALSE(none.intact());
  EXPECT_FALSE(none.lost());
}

TEST_F(MappingGuard, AMoveCarriesTheGuardAndAnUnmapGivesItsSlotBack) {
  NamedMemory moved(std::move(memory_));
  shrink(name_, 0);
  EXPECT_FALSE(moved.intact());
  EXPECT_FALSE(memory_.lost());
  // More mappings one after another than there are slots.
  shrink(name_, kBytes);
  for (int i = 0; i < 20000; ++i) {
    NamedMemory each;
    ASSERT_EQ(NamedMemory::open(name_, each), 0) << i;
    ASSERT_TRUE(each.intact()) << i;
  }
}

// Past the guard's slots a new mapping is refused with its own errno (not
// mapped unguarded, no object left behind), and those guarded already stay so.
TEST_F(MappingGuard, PastItsSlotsAMappingIsRefusedAndTheGuardedOnesStayGuarded) {
  static char stand[kMappingGuardSlots];
  std::vector<int> taken;
  for (int i = 0; i < kMappingGuardSlots; ++i) {
    const int slot = guardMapping(&stand[i], 1);
    if (slot < 0) break;
    taken.push_back(slot);
  }
  ASSERT_FALSE(taken.empty());
  ASSERT_LT(taken.size(), static_cast<size_t>(kMappingGuardSlots)) << "the fixture's own is one";
  const std::string fresh = name_ + "-fresh";
  NamedMemory refused;
  bool existed = false;
  EXPECT_EQ(NamedMemory::create(fresh, kBytes, NamedAccess{}, refused, existed), EMFILE);
  EXPECT_FALSE(refused.mapped());
  EXPECT_EQ(access(("/dev/shm/" + fresh).c_str(), F_OK), -1) << "the new object was left behind";
  EXPECT_EQ(NamedMemory::open(name_, refused), EMFILE);
  shrink(name_, 0);
  EXPECT_FALSE(memory_.intact());
  EXPECT_TRUE(memory_.lost());
  unguardMapping(taken.back());
  taken.pop_back();
  EXPECT_EQ(NamedMemory::create(fresh, kBytes, NamedAccess{}, refused, existed), 0);
  EXPECT_TRUE(refused.intact());
  refused.unmap();
  unlinkNamed(fresh);
  for (const int slot : taken) unguardMapping(slot);
}

TEST_F(MappingGuard, AThreadReadingWhileTheObjectShrinksGoesOn) {
  std::atomic<bool> started{false};
  unsigned long seen = 0;
  std::thread reader([&] {
    const volatile unsigned char* at = bytes();
    while (!memory_.lost()) {
      for (size_t i = 0; i < kBytes; i += 4096) seen += at[i];
      started.store(true);
    }
  });
  while (!started.load()) std::this_thread::yield();
  shrink(name_, 0);
  reader.join();
  EXPECT_TRUE(memory_.lost());
}

// A mapping of a plain file, outside the guard's list, shrunk under it:
// touching it must still fault as it did before the guard was there.
void touchShrunkFile() {
  char path[] = "/tmp/oslguardXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || ftruncate(fd, 4096) != 0) _exit(3);
  void* data = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
  unlink(path);
  if (data == MAP_FAILED || ftruncate(fd, 0) != 0) _exit(3);
  (void)*static_cast<volatile const char*>(data);
  _exit(0);
}

void guardSomething() {
  NamedMemory memory;
  bool existed = false;
  const std::string name = "osltest" + std::to_string(getpid()) + "-child";
  if (NamedMemory::create(name, 4096, NamedAccess{}, memory, existed) != 0) _exit(4);
  unlinkNamed(name);
}

extern "C" void exitOnBusError(int) { _exit(42); }

TEST(MappingGuardElsewhere, AFaultOutsideTheGuardedMappingsReachesTheEarlierHandler) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGBUS, exitOnBusError);
        guardSomething();
        touchShrunkFile();
      },
      ::testing::ExitedWithCode(42), "");
}

TEST(MappingGuardElsewhere, AFaultOutsideTheGuardedMappingsIsNotSurvived) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Killed by the signal, or ended by the sanitizer's own handler: never
  // on to the exit after the access.
  EXPECT_EXIT(
      {
        guardSomething();
        touchShrunkFile();
      },
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");
}

}  // namespace
}  // namespace osl
