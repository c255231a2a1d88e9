#include "oslayer/named_object_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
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

TEST_F(NamedObjectWatchTest, TheWatchEndsAtOnceAndCallsNothingAfter) {
  {
    osl::NamedObjectWatch watch(prefix_, [this](const std::string& name) { note(name); });
    ASSERT_TRUE(watch.watching());
  }
  resize(prefix_ + "late", 4096);
  EXPECT_TRUE(seen().empty());
}

}  // namespace
