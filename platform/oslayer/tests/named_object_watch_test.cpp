#include "oslayer/named_object_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

class NamedObjectWatchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& name : made_) shm_unlink(("/" + name).c_str());
  }
  // Makes the object and sets its size, as a process of the group may.
  void resize(const std::string& name, off_t size) {
    const int fd = shm_open(("/" + name).c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0) << name;
    made_.push_back(name);
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
  }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  bool seenWithin(const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      for (const std::string& one : seen())
        if (one == name) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void note(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(name);
  }

  const std::string prefix_ = "velawatch" + std::to_string(getpid()) + "x";
  std::vector<std::string> made_;
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

TEST_F(NamedObjectWatchTest, AnObjectOfThePrefixCutShortIsToldAndAnotherIsNot) {
  osl::NamedObjectWatch watch(prefix_, [this](const std::string& name) { note(name); });
  ASSERT_TRUE(watch.watching());
  resize("velaother" + std::to_string(getpid()), 8192);
  resize(prefix_ + "table", 8192);
  ASSERT_TRUE(seenWithin(prefix_ + "table"));
  const size_t before = seen().size();
  resize(prefix_ + "table", 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen().size() == before && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::vector<std::string> all = seen();
  ASSERT_GT(all.size(), before) << "the cut was not told";
  for (const std::string& name : all) EXPECT_EQ(name, prefix_ + "table");
}

// Others' writes into their own objects must not wake the watch: each
// would be a wake-up with nothing to tell. The kernel keeps its records in
// order, so by the time the own change is told every record before it has
// been read. Other processes may make objects meanwhile: the watch reads
// those names too, so only the records of writes are counted.
TEST_F(NamedObjectWatchTest, OthersWritesAreNotReadOnlyTheOwnObjectsChanges) {
  const std::string others[2] = {"velaother" + std::to_string(getpid()) + "a",
                                 "velaother" + std::to_string(getpid()) + "b"};
  for (const std::string& other : others) resize(other, 4096);
  resize(prefix_ + "before", 4096);
  osl::NamedObjectWatch watch(prefix_, [this](const std::string& name) { note(name); });
  ASSERT_TRUE(watch.watching());
  constexpr int kOthersWrites = 200;
  for (int i = 0; i < kOthersWrites; ++i) resize(others[i % 2], 4096 + 4096 * (i % 3));
  resize(prefix_ + "before", 8192);
  ASSERT_TRUE(seenWithin(prefix_ + "before")) << "a change of an object there before was not told";
  EXPECT_LT(watch.writeRecordsRead(), static_cast<uint64_t>(kOthersWrites / 2));
  resize(prefix_ + "after", 8192);
  EXPECT_TRUE(seenWithin(prefix_ + "after")) << "an object made later was not told";
}

TEST_F(NamedObjectWatchTest, TheWatchEndsAtOnceAndCallsNothingAfter) {
  {
    osl::NamedObjectWatch watch(prefix_, [this](const std::string& name) { note(name); });
    ASSERT_TRUE(watch.watching());
  }
  resize(prefix_ + "late", 4096);
  EXPECT_TRUE(seen().empty());
}

// While the watch's thread is held in a call, more names appear than the
// kernel queues records for; once let go, every one of them is still told.
TEST_F(NamedObjectWatchTest, NamesThatAppearWhileTheKernelsQueueIsFullAreStillTold) {
  std::mutex gate;
  std::unique_lock<std::mutex> held(gate);
  std::atomic<bool> entered{false};
  osl::NamedObjectWatch watch(prefix_, [&](const std::string& name) {
    entered = true;
    { std::lock_guard<std::mutex> pass(gate); }
    note(name);
  });
  ASSERT_TRUE(watch.watching());
  resize(prefix_ + "first", 4096);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!entered && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(entered);
  // More than the kernel's whole queue (16384 records by default) and more
  // than one read of the watch takes.
  std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
  int queued = 16384;
  limit >> queued;
  const int names = queued + 2000;
  for (int i = 0; i < names; ++i) {
    const std::string name = prefix_ + "n" + std::to_string(i);
    const int fd = shm_open(("/" + name).c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0) << name;
    made_.push_back(name);
    close(fd);
  }
  held.unlock();
  // Told in no set order: a look at the folder gives its names as it keeps them.
  std::set<std::string> told;
  const auto allBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (size_t looked = 0; std::chrono::steady_clock::now() < allBy;) {
    const std::vector<std::string> now = seen();
    for (; looked < now.size(); ++looked) told.insert(now[looked]);
    if (told.size() >= static_cast<size_t>(names) + 1) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int missed = 0;
  for (int i = 0; i < names; ++i) missed += told.count(prefix_ + "n" + std::to_string(i)) == 0;
  EXPECT_EQ(missed, 0) << "of " << names << " names";
}

}  // namespace
