/*
 * Gives the logging tests real resources: a folder on disk, a replacement for the process clock,
 * and files read back whole.
 */
#include "logging/tests/logging_fixture.h"

#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace pyl::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pyl_logging_XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place. On failure path_ stays empty, and the
  // destructor then removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

struct FixedClock::Shared {
  // Atomic, so other threads can read the clock while a test sets it.
  std::atomic<int64_t> seconds;
  std::atomic<uint32_t> milliseconds;
};

FixedClock::FixedClock(osl::WallTime time) : shared_(new Shared) {
  set(time);
  Shared* shared = shared_;
  osl::setClockForTesting([shared] {
    return osl::WallTime{shared->seconds.load(), shared->milliseconds.load()};
  });
}

FixedClock::~FixedClock() {
  // The clock function reads shared_, so it is removed before the memory is freed.
  osl::setClockForTesting({});
  delete shared_;
}

void FixedClock::set(osl::WallTime time) {
  shared_->seconds = time.seconds;
  shared_->milliseconds = time.milliseconds;
}

int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second) {
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // timegm reads the parts as UTC, whatever the time zone setting; 2004/10 goes in as year 104,
  // month 9.
  return static_cast<int64_t>(timegm(&parts));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream all;
  all << file.rdbuf();
  return all.str();
}

}  // namespace pyl::test
