// Small real-resource helpers of the logging tests: environment settings,
// a temporary folder, a fixed clock and reading files back.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "core/tests/scoped_env.h"
#include "oslayer/clock.h"

namespace pyl::test {

// A new empty folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Replaces the process clock while alive.
class FixedClock {
 public:
  explicit FixedClock(osl::WallTime time);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

  void set(osl::WallTime time);

 private:
  struct Shared;
  Shared* shared_;
};

// Seconds since the epoch of a UTC date and time.
int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second);

std::string readFile(const std::string& path);

}  // namespace pyl::test
