/*
 * Checks the program, user and computer names that a thread's context holds in sysConfig. The long
 * path case needs a program that really lies at such a path, so it places this test binary there
 * and runs it as a child, which reports through a file.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/sys_config.h"
#include "core/tests/child_process.h"
#include "core/tests/test_support.h"
#include "logging/tests/logging_fixture.h"
#include "oslayer/process.h"

namespace pyl::test {
namespace {

namespace fs = std::filesystem;

TEST(SysConfig, AThreadRunsUnderTheProcessAccountOnThisComputer) {
  onFreshThread([] {
    const PylSystemConfig& config = pylContextAccess()->sysConfig;
    EXPECT_STREQ(config.programName, fs::read_symlink("/proc/self/exe").c_str());
    EXPECT_STREQ(config.userId, getpwuid(getuid())->pw_name);
    EXPECT_STREQ(config.domainName, osl::computerName().c_str());
  });
}

TEST(SysConfig, RefillingTheUserKeepsTheSameAccount) {
  PylThreadContext* context = pylContextAccess();
  const std::string user = context->sysConfig.userId;
  // Overwrites the terminator too, so the refill must write its own for the comparison to hold.
  std::memset(context->sysConfig.userId, 'x', sizeof context->sysConfig.userId);
  EXPECT_EQ(pylInitSysConfigUserId(context), 1);
  EXPECT_EQ(user, context->sysConfig.userId);
}

// Run by the test below as a program with a long path.
PYL_TEST_CHILD_ROLE(ReportProgramName) {
  const char* out = std::getenv("PYL_TEST_SYSCONFIG_OUT");
  // A missing setting becomes exit code 1, which the parent's wait reports.
  if (!out) return 1;
  std::ofstream(out) << pylContextAccess()->sysConfig.programName;
  return 0;
}

TEST(SysConfig, ALongProgramPathIsCut) {
  TempFolder folder;
  fs::path longFolder = folder.path();
  while (longFolder.string().size() < 150) longFolder /= "a_folder_to_make_the_path_long";
  fs::create_directories(longFolder);
  const fs::path program = longFolder / "pyl_core_tests";
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::error_code linked;
  fs::create_hard_link(self, program, linked);
  // A hard link cannot cross file systems, so a real copy is the fallback.
  if (linked) fs::copy_file(self, program);
  const std::string out = folder.file("program.txt");
  // Set before the child starts, because it inherits the environment at that point.
  ScopedEnv role("PYL_TEST_SYSCONFIG_OUT", out.c_str());
  // The copy's own folder has no libraries beside it.
  ScopedEnv libraries("LD_LIBRARY_PATH", VELA_BINARY_DIR "/lib");
  const pid_t child = startChildRole(program.string(), "ReportProgramName");
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitForChild(child), 0);
  // One byte of the field goes to the terminator, so one character fewer than its size survives.
  EXPECT_EQ(readFile(out), program.string().substr(0, PYL_SYSCONFIG_TEXT - 1));
}

}  // namespace
}  // namespace pyl::test
