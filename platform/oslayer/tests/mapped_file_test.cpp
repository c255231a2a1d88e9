// A shared file mapping: set up once under the file's lock, found ready by
// the next opener (another process too), set up afresh when its contents
// are not usable, and refused when the path is no regular file.
#include "oslayer/mapped_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "vela_test/blocked_syscall.h"
#include "vela_test/small_disk.h"

namespace {

constexpr uint32_t kReady = 0x52454459;

struct Header {
  uint32_t magic;
  uint32_t fills;
};

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mapped_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/state.map";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Usable when ready and of `bytes`; a fresh one counts its fills.
  osl::MappedFile::SetUp shape(size_t bytes) {
    osl::MappedFile::SetUp how;
    how.leastBytes = sizeof(Header);
    how.usable = [bytes](void* data, size_t mapped) {
      return mapped == bytes && static_cast<Header*>(data)->magic == kReady;
    };
    how.freshBytes = bytes;
    how.fill = [this](void* data, size_t) {
      ++fills_;
      static_cast<Header*>(data)->magic = kReady;
    };
    return how;
  }

  std::string folder_;
  std::string path_;
  int fills_ = 0;
};

TEST_F(MappedFileTest, SetUpOnceThenFoundReadyBySecondOpener) {
  osl::MappedFile first;
  ASSERT_FALSE(osl::MappedFile::open(path_, shape(8192), first));
  ASSERT_TRUE(first.mapped());
  EXPECT_EQ(first.size(), 8192u);
  EXPECT_EQ(fills_, 1);
  static_cast<Header*>(first.data())->fills = 77;

  osl::MappedFile second;
  ASSERT_FALSE(osl::MappedFile::open(path_, shape(8192), second));
  EXPECT_EQ(fills_, 1);
  EXPECT_EQ(static_cast<Header*>(second.data())->fills, 77u);  // the same memory
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// An opener that found the file empty and then waited for its lock while
// another set it up uses what that one set up: cutting it afresh would pull
// the pages from under the other's mapping (SIGBUS there).
TEST_F(MappedFileTest, AnOpenerThatWaitedWhileAnotherSetItUpUsesIt) {
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  std::atomic<pid_t> tid{0};
  osl::MappedFile waiting;
  osl::MapFailure failure;
  std::thread opener([&] {
    tid = static_cast<pid_t>(syscall(SYS_gettid));
    failure = osl::MappedFile::open(path_, shape(8192), waiting);
  });
  bool inLock = false;
  for (int i = 0; i < 4000 && !inLock; ++i) {
    inLock = tid && vela_test::blockedSyscall(getpid(), tid) == SYS_flock;
    if (!inLock) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(inLock);
  EXPECT_EQ(ftruncate(fd, 8192), 0);
  void* data = mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  EXPECT_NE(data, MAP_FAILED);
  if (data != MAP_FAILED) *static_cast<Header*>(data) = Header{kReady, 77};
  flock(fd, LOCK_UN);
  opener.join();
  close(fd);
  ASSERT_FALSE(failure);
  EXPECT_EQ(fills_, 0);
  EXPECT_EQ(static_cast<Header*>(waiting.data())->fills, 77u);
  if (data != MAP_FAILED) munmap(data, 8192);
}

TEST_F(MappedFileTest, AnotherProcessSeesTheSameMemory) {
  osl::MappedFile mine;
  ASSERT_FALSE(osl::MappedFile::open(path_, shape(4096), mine));
  auto* header = static_cast<Header*>(mine.data());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    osl::MappedFile theirs;
    int filled = 0;
    osl::MappedFile::SetUp how = shape(4096);
    how.fill = [&filled](void*, size_t) { ++filled; };
    if (osl::MappedFile::open(path_, how, theirs) || filled != 0) _exit(1);
    __atomic_store_n(&static_cast<Header*>(theirs.data())->fills, 5u, __ATOMIC_RELEASE);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(__atomic_load_n(&header->fills, __ATOMIC_ACQUIRE), 5u);
}

TEST_F(MappedFileTest, UnusableContentsAreSetUpAfreshAndZeroed) {
  {
    osl::MappedFile old;
    ASSERT_FALSE(osl::MappedFile::open(path_, shape(4096), old));
    static_cast<Header*>(old.data())->fills = 9;
  }
  osl::MappedFile grown;
  ASSERT_FALSE(osl::MappedFile::open(path_, shape(16384), grown));  // another layout
  EXPECT_EQ(fills_, 2);
  EXPECT_EQ(grown.size(), 16384u);
  EXPECT_EQ(static_cast<Header*>(grown.data())->fills, 0u);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 16384);
}

TEST_F(MappedFileTest, FillThatThrowsLeavesNothingMapped) {
  osl::MappedFile::SetUp how = shape(4096);
  how.fill = [](void*, size_t) { throw std::runtime_error("no count"); };
  osl::MappedFile file;
  EXPECT_THROW(osl::MappedFile::open(path_, how, file), std::runtime_error);
  EXPECT_FALSE(file.mapped());
  // The lock went with the failed open: the next opener is not kept waiting.
  ASSERT_FALSE(osl::MappedFile::open(path_, shape(4096), file));
  EXPECT_TRUE(file.mapped());
}

TEST_F(MappedFileTest, RefusesWhatIsNoRegularFile) {
  struct Case {
    const char* name;
    osl::MapStep step;
    const char* verb;
  };
  const std::string link = folder_ + "/link.map";
  ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
  const std::string fifo = folder_ + "/fifo.map";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string missingFolder = folder_ + "/none/state.map";
  const std::pair<std::string, Case> cases[] = {
      {folder_, {"a folder", osl::MapStep::kOpen, "open"}},
      {link, {"a symbolic link", osl::MapStep::kOpen, "open"}},
      {missingFolder, {"a missing folder", osl::MapStep::kOpen, "open"}},
      {fifo, {"a pipe", osl::MapStep::kUse, "use"}},
  };
  for (const auto& [path, c] : cases) {
    osl::MappedFile file;
    const osl::MapFailure failure = osl::MappedFile::open(path, shape(4096), file);
    EXPECT_TRUE(failure) << c.name;
    EXPECT_EQ(failure.step, c.step) << c.name;
    EXPECT_NE(failure.error, 0) << c.name;
    EXPECT_FALSE(file.mapped()) << c.name;
    EXPECT_STREQ(osl::mapStepVerb(failure.step), c.verb) << c.name;
  }
  EXPECT_EQ(fills_, 0);
}

TEST_F(MappedFileTest, MovedMappingHasOneOwner) {
  osl::MappedFile first;
  ASSERT_FALSE(osl::MappedFile::open(path_, shape(4096), first));
  void* data = first.data();
  osl::MappedFile second(std::move(first));
  EXPECT_FALSE(first.mapped());
  EXPECT_EQ(second.data(), data);
  osl::MappedFile third;
  third = std::move(second);
  EXPECT_FALSE(second.mapped());
  EXPECT_EQ(third.data(), data);
  EXPECT_EQ(third.size(), 4096u);
}

// Stores into every page of a mapping: a page without its block on a full
// disk would end the process with SIGBUS here.
void touchEveryPage(const osl::MappedFile& file) {
  auto* bytes = static_cast<volatile unsigned char*>(file.data());
  for (size_t at = sizeof(Header); at < file.size(); at += 4096) bytes[at] = 0x5a;
}

TEST(MappedFileOnAFullDisk, ItsBlocksAreTakenAtOpenSoAFullDiskFailsTheOpenNotAStore) {
  vela_test::SmallDisk disk(1 << 20);
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  const std::string path = disk.path("state.map");
  int fills = 0;
  osl::MappedFile::SetUp how;
  how.leastBytes = sizeof(Header);
  how.usable = [](void* data, size_t) { return static_cast<Header*>(data)->magic == kReady; };
  how.freshBytes = 256 * 1024;
  how.fill = [&fills](void* data, size_t) {
    ++fills;
    static_cast<Header*>(data)->magic = kReady;
  };

  // No room for it: refused, left empty for the next opener.
  ASSERT_TRUE(disk.fill());
  osl::MappedFile refused;
  const osl::MapFailure full = osl::MappedFile::open(path, how, refused);
  EXPECT_EQ(full.step, osl::MapStep::kSize);
  EXPECT_EQ(full.error, ENOSPC);
  EXPECT_FALSE(refused.mapped());
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(fills, 0);

  // Set up with room, then the disk fills: every store still lands.
  disk.free();
  {
    osl::MappedFile mapped;
    ASSERT_FALSE(osl::MappedFile::open(path, how, mapped));
    ASSERT_TRUE(disk.fill());
    touchEveryPage(mapped);
    EXPECT_EQ(static_cast<Header*>(mapped.data())->magic, kReady);
  }
  osl::MappedFile again;
  ASSERT_FALSE(osl::MappedFile::open(path, how, again));
  EXPECT_EQ(fills, 1) << "found ready, not set up again";
  touchEveryPage(again);

  // A sparse file an older writer left is given its blocks before it is
  // mapped, or refused while the disk has no room for them.
  const std::string sparse = disk.path("sparse.map");
  {
    disk.free();
    osl::MappedFile made;
    how.fill = [](void* data, size_t) { static_cast<Header*>(data)->magic = kReady; };
    ASSERT_FALSE(osl::MappedFile::open(sparse, how, made));
  }
  ASSERT_EQ(truncate(sparse.c_str(), 4096), 0);
  ASSERT_EQ(truncate(sparse.c_str(), static_cast<off_t>(how.freshBytes)), 0);
  ASSERT_TRUE(disk.fill());
  osl::MappedFile hole;
  const osl::MapFailure sparseFull = osl::MappedFile::open(sparse, how, hole);
  EXPECT_EQ(sparseFull.step, osl::MapStep::kSize);
  EXPECT_EQ(sparseFull.error, ENOSPC);
  disk.free();
  ASSERT_FALSE(osl::MappedFile::open(sparse, how, hole));
  EXPECT_EQ(static_cast<Header*>(hole.data())->magic, kReady);
  ASSERT_TRUE(disk.fill());
  touchEveryPage(hole);
}

}  // namespace
