// A tool run that crashed or that the sanitizers caught fails the test,
// whatever status the test looks for; a plain refusal does not.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tool_runner.h"

namespace {

class ToolRunEnds : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tool-runs-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
  // Static: the failure checks take no member of the test.
  static yix_test::ToolRun run(const char* script) {
    return yix_test::runTool(folder_, {"/bin/sh", "-c", script});
  }
  static std::string folder_;
};

std::string ToolRunEnds::folder_;

TEST_F(ToolRunEnds, ACrashOrASanitizerReportFailsTheTestARefusalDoesNot) {
  EXPECT_EQ(run("echo refused >&2; exit 1").status, 1);
  const struct {
    const char* script;
    const char* said;
  } caught[] = {
      {"kill -SEGV $$", "killed by signal 11"},
      {"echo '==1==ERROR: AddressSanitizer: heap-use-after-free' >&2; exit 1", "AddressSanitizer"},
      {"echo 'x.cpp:1:2: runtime error: null pointer' >&2; exit 1", "runtime error"},
  };
  for (const auto& c : caught) {
    static const char* script;
    script = c.script;
    EXPECT_NONFATAL_FAILURE(run(script), c.said);
  }
}

}  // namespace
