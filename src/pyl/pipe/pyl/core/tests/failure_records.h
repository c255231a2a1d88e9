// The failure trace and the system log of one test, in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/failure_trace.h"
#include "core/sys_log.h"

namespace pyl::test {

class PrivateFailureRecords {
 public:
  PrivateFailureRecords()
      : folder_(::testing::TempDir() + "pyl_road_records_" + std::to_string(::getpid())) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ + "/ffdc");
    if (const char* dir = std::getenv("PYLFAILURETRACEDIR")) savedDir_ = dir;
    ::setenv("PYLFAILURETRACEDIR", (folder_ + "/ffdc").c_str(), 1);
    ::setenv(PYL_SYSLOG_FILE_VARIABLE, (folder_ + "/syslog").c_str(), 1);
    restart();
  }
  ~PrivateFailureRecords() {
    ::unsetenv(PYL_SYSLOG_FILE_VARIABLE);
    if (savedDir_.empty())
      ::unsetenv("PYLFAILURETRACEDIR");
    else
      ::setenv("PYLFAILURETRACEDIR", savedDir_.c_str(), 1);
    restart();
    std::filesystem::remove_all(folder_);
  }
  PrivateFailureRecords(const PrivateFailureRecords&) = delete;
  PrivateFailureRecords& operator=(const PrivateFailureRecords&) = delete;

  size_t dumps() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/ffdc"))
      count += entry.path().extension() == ".FDC";
    return count;
  }
  std::string logged() const {
    std::ifstream file(folder_ + "/syslog");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  // The trace on, writing where the environment now says, whatever an
  // earlier test in this process left: a trace switched off comes back on
  // only through a larger ring, so it starts again from nothing.
  static void restart() {
    ffdcReset();
    PYLFFDCINIT init{PYLFFDCINIT_SIGNATURE, 1, 1000, 0, {}};
    PYLFFDCSTATUS status{};
    EXPECT_EQ(pylFfdcInitialize(&init, &status, 1), 1) << status.ReturnCode;
  }
  std::string folder_;
  std::string savedDir_;
};

// How often the system log names the return code, as "Error(<name>)".
inline size_t loggedErrorCount(const PrivateFailureRecords& records, const std::string& name) {
  const std::string text = records.logged();
  const std::string needle = "Error(" + name + ")";
  size_t count = 0;
  for (size_t at = 0; (at = text.find(needle, at)) != std::string::npos; ++at) ++count;
  return count;
}

}  // namespace pyl::test
