#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "logging_fixture.h"
#include "oslayer/process.h"
#include "sys_config.h"
#include "tests/test_support.h"

extern char** environ;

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
  std::memset(context->sysConfig.userId, 'x', sizeof context->sysConfig.userId);
  EXPECT_EQ(pylInitSysConfigUserId(context), 1);
  EXPECT_EQ(user, context->sysConfig.userId);
}

// Run by the test below as a program with a long path.
TEST(SysConfigChild, ReportsProgramName) {
  const char* out = std::getenv("PYL_TEST_SYSCONFIG_OUT");
  if (!out) GTEST_SKIP() << "runs only as the second process of ALongProgramPathIsCut";
  std::ofstream(out) << pylContextAccess()->sysConfig.programName;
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
  if (linked) fs::copy_file(self, program);
  const std::string out = folder.file("program.txt");
  ScopedEnv role("PYL_TEST_SYSCONFIG_OUT", out.c_str());
  // The copy's own folder has no libraries beside it.
  ScopedEnv libraries("LD_LIBRARY_PATH", VELA_BINARY_DIR "/lib");
  std::string filter = "--gtest_filter=SysConfigChild.ReportsProgramName";
  char* argv[] = {const_cast<char*>(program.c_str()), filter.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(out), program.string().substr(0, PYL_SYSCONFIG_TEXT - 1));
}

}  // namespace
}  // namespace pyl::test
