#include "oslayer/file_replace.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("osl_replace_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "store.ldif").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool writes(const char* text, std::FILE* out) { return std::fputs(text, out) >= 0; }
  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
  std::string path_;
};

// A stop signal that comes while the new contents are written ends the
// process once they are in place, leaving no temporary file behind.
TEST_F(FileReplace, AStopDuringTheWriteLeavesNoTemporaryFile) {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    ASSERT_EQ(osl::replaceFile(path_, [](std::FILE* out) { return writes("old\n", out); }),
              osl::ReplaceFailure::kNone);
    const pid_t child = fork();
    if (child == 0) {
      signal(stop, SIG_DFL);
      osl::replaceFile(path_, [stop](std::FILE* out) {
        const bool first = writes("new, ", out);
        raise(stop);
        return first && writes("whole\n", out);
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << stop;
    EXPECT_EQ(read(path_), "new, whole\n") << stop;
    EXPECT_EQ(filesInFolder(), 1u) << stop;
  }
}

TEST_F(FileReplace, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  EXPECT_EQ(osl::replaceFile(path_, [](std::FILE* out) { return writes("first\n", out); }),
            osl::ReplaceFailure::kNone);
  EXPECT_EQ(read(path_), "first\n");
  ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
  EXPECT_EQ(osl::replaceFile(path_, [](std::FILE* out) { return writes("second\n", out); }),
            osl::ReplaceFailure::kNone);
  EXPECT_EQ(read(path_), "second\n");
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(filesInFolder(), 1u);
  const std::string dump = (dir_ / "dump").string();
  EXPECT_EQ(osl::replaceFile(
                dump, [](std::FILE* out) { return writes("x", out); }, {}, 0600),
            osl::ReplaceFailure::kNone);
  ASSERT_EQ(stat(dump.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A writer that fails halfway, a refused commit step and a folder that is
// not there each leave the old contents whole and no temporary file behind.
TEST_F(FileReplace, AFailureLeavesTheOldContentsWhole) {
  std::ofstream(path_) << "old contents\n";
  EXPECT_EQ(osl::replaceFile(path_,
                             [](std::FILE* out) {
                               writes("half", out);
                               return false;
                             }),
            osl::ReplaceFailure::kWrite);
  EXPECT_EQ(osl::replaceFile(
                path_, [](std::FILE* out) { return writes("new\n", out); }, [] { return false; }),
            osl::ReplaceFailure::kCommit);
  EXPECT_EQ(read(path_), "old contents\n");
  EXPECT_EQ(filesInFolder(), 1u);
  EXPECT_EQ(osl::replaceFile((dir_ / "missing" / "x").string(),
                             [](std::FILE* out) { return writes("x", out); }),
            osl::ReplaceFailure::kCreate);
}

TEST_F(FileReplace, TheCommitStepRunsOnceTheContentsAreWritten) {
  std::ofstream(path_) << "old\n";
  std::string seenAtCommit;
  EXPECT_EQ(osl::replaceFile(
                path_, [](std::FILE* out) { return writes("new\n", out); },
                [&] {
                  seenAtCommit = read(path_);
                  return true;
                }),
            osl::ReplaceFailure::kNone);
  EXPECT_EQ(seenAtCommit, "old\n");
  EXPECT_EQ(read(path_), "new\n");
}

TEST_F(FileReplace, KeepCopyReplacesAnOlderBackupAndAcceptsAMissingFile) {
  const std::string backup = (dir_ / "store.bak").string();
  std::ofstream(backup) << "older backup\n";
  std::ofstream(path_) << "current\n";
  EXPECT_TRUE(osl::keepCopy(path_, backup));
  EXPECT_EQ(read(backup), "current\n");
  EXPECT_EQ(read(path_), "current\n");
  EXPECT_TRUE(osl::keepCopy((dir_ / "absent").string(), (dir_ / "absent.bak").string()));
  EXPECT_FALSE(fs::exists(dir_ / "absent.bak"));
}

}  // namespace
