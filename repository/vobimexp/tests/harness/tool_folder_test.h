// A test that runs repository tools as processes over an LDIF store of its
// own, in a temporary folder named after the test and removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/repository_base.h"
#include "harness/run_harness.h"

namespace harness {

#ifdef VOB_TOOLS_BIN
class ToolFolderTest : public ::testing::Test {
 protected:
  // prefix names the folder: "<prefix>-<pid>-<test name>".
  explicit ToolFolderTest(const char* prefix) : m_prefix(prefix) {}

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             (m_prefix + "-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    writeEmptyStore(folder + "/store.ldif");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The arguments after the switches that name the store.
  std::vector<std::string> ldif(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-ldif", folder + "/store.ldif", "-ctx", kContext});
    return args;
  }
  static Result run(const char* name, const std::vector<std::string>& args) {
    return runProgram(toolPath(name), args, {"PYLNODENAME=none"});
  }

  std::string folder;

 private:
  std::string m_prefix;
};
#endif

}  // namespace harness
