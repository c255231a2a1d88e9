// For tests: the event log sent to a file of the test's own, which the
// test reads back; the folder is removed at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "oslayer/event_log.h"

namespace osl::testing {

class EventLogFile {
 public:
  explicit EventLogFile(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(::getpid()))),
        file_((dir_ / "events.log").string()) {
    std::filesystem::create_directories(dir_);
    ::setenv(kEventLogFileVariable, file_.c_str(), 1);
  }
  ~EventLogFile() {
    ::unsetenv(kEventLogFileVariable);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  EventLogFile(const EventLogFile&) = delete;
  EventLogFile& operator=(const EventLogFile&) = delete;

  const std::filesystem::path& folder() const { return dir_; }
  const std::string& path() const { return file_; }
  std::string lines() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // How often text stands in the log.
  std::size_t count(const std::string& text) const {
    const std::string all = lines();
    std::size_t found = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
      ++found;
    return found;
  }

 private:
  std::filesystem::path dir_;
  std::string file_;
};

}  // namespace osl::testing
