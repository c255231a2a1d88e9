#include "oslayer/file_replace.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vela_test/holding_child.h"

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

// A writer killed (kill -9) while its temporary file is there leaves it;
// the next process's first rewrite of the file removes it, and neither a
// living writer's temporary file nor any file of another naming.
TEST_F(FileReplace, TheFirstRewriteRemovesWhatAKilledWriterLeftAndNothingElse) {
  const std::string path = (dir_ / "killed.ldif").string();
  // Not rewritten by this process yet: its first rewrite is the one that looks.
  std::ofstream(path) << "old\n";
  const auto writerHolding = [&] {
    return vela_test::forkHolding([&](auto tell) {
      osl::replaceFile(path, [&](std::FILE* out) {
        const bool half = writes("half", out) && std::fflush(out) == 0;
        tell(half ? 'w' : 'f');
        return false;
      });
    });
  };
  const vela_test::HoldingChild killed = writerHolding();
  const vela_test::HoldingChild living = writerHolding();
  ASSERT_EQ(killed.said, 'w');
  ASSERT_EQ(living.said, 'w');
  ASSERT_EQ(kill(killed.pid, SIGKILL), 0);
  ASSERT_EQ(waitpid(killed.pid, nullptr, 0), killed.pid);
  for (const char* other : {"killed.ldif.~x.1.abcdef", "killed.ldif.~1.1.abc", "killed.ldif.keep",
                            "other.ldif.~99999999.1.abcdef"})
    std::ofstream(dir_ / other) << "another's\n";
  const auto names = [this] {
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir_)) all.insert(entry.path().filename());
    return all;
  };
  std::set<std::string> expected = names();
  const std::string leftPrefix = "killed.ldif.~" + std::to_string(killed.pid) + ".";
  ASSERT_EQ(std::erase_if(expected,
                          [&](const std::string& name) { return name.rfind(leftPrefix, 0) == 0; }),
            1u);
  ASSERT_EQ(osl::replaceFile(path, [](std::FILE* out) { return writes("new\n", out); }),
            osl::ReplaceFailure::kNone);
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(read(path), "new\n");
  kill(living.pid, SIGKILL);
  waitpid(living.pid, nullptr, 0);
}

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
// A file whose name is as long as the folder allows, or nearly: its
// temporary name is cut to fit, and it is replaced like any other.
TEST_F(FileReplace, AFileWithANameNearTheLongestIsReplacedToo) {
  const long longest = pathconf(dir_.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  for (const long length : {longest, longest - 6, longest - 7}) {
    const std::string path = (dir_ / std::string(static_cast<std::size_t>(length), 'n')).string();
    for (const char* text : {"first\n", "second\n"})
      EXPECT_EQ(osl::replaceFile(path, [&](std::FILE* out) { return writes(text, out); }),
                osl::ReplaceFailure::kNone)
          << length << " " << text;
    EXPECT_EQ(read(path), "second\n") << length;
    fs::remove(path);
    EXPECT_EQ(filesInFolder(), 0u) << length;
  }
}

TEST(FileMode, NarrowedByUmaskIsWhatOpenWouldGiveAndLeavesTheMaskAlone) {
  const mode_t before = umask(027);
  EXPECT_EQ(osl::narrowedByUmask(0666), 0640u);
  EXPECT_EQ(osl::narrowedByUmask(0777), 0750u);
  umask(077);
  EXPECT_EQ(osl::narrowedByUmask(0666), 0600u);
  EXPECT_EQ(umask(before), 077u);
}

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

constexpr gid_t kShared = 47150;

// Runs step in a child process that has taken the user given, its own
// group (the user's number) and the shared group beside it, and answers
// its exit status.
int runAs(uid_t uid, const std::function<int()>& step) {
  const gid_t own = static_cast<gid_t>(uid);
  const gid_t groups[] = {own, kShared};
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(2, groups) != 0 || setresgid(own, own, own) != 0 || setresuid(uid, uid, uid) != 0)
      _exit(90);
    _exit(step());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 91;
  return WEXITSTATUS(status);
}

// A file a group shares, rewritten by another member of the group or by
// root, keeps its group and bits (root's, its owner too), so its owner
// still reaches it.
TEST_F(FileReplace, ARewriteByAGroupMemberOrRootKeepsTheOwnerAndGroup) {
  constexpr uid_t kOwner = 47101, kMember = 47102;
  std::ofstream(path_) << "owner's\n";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  ASSERT_EQ(chown(dir_.c_str(), kOwner, kShared), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0770), 0);
  ASSERT_EQ(chown(path_.c_str(), kOwner, kShared), 0);
  ASSERT_EQ(chmod(path_.c_str(), 0660), 0);
  const std::string path = path_;
  struct Writer {
    const char* who;
    uid_t uid;
    const char* text;
    uid_t owner;  // afterwards: only root may give a file away
  };
  for (const Writer& writer : {Writer{"group member", kMember, "member's\n", kMember},
                               Writer{"root", 0, "root's\n", kOwner}}) {
    SCOPED_TRACE(writer.who);
    const auto rewrite = [&] {
      return osl::replaceFile(path, [&](std::FILE* out) { return writes(writer.text, out); }) ==
                     osl::ReplaceFailure::kNone
                 ? 0
                 : 1;
    };
    ASSERT_EQ(writer.uid == 0 ? rewrite() : runAs(writer.uid, rewrite), 0);
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, writer.owner);
    EXPECT_EQ(info.st_gid, kShared);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(read(path_), writer.text);
    // The owner reads what was written and may rewrite it again.
    EXPECT_EQ(runAs(kOwner,
                    [&] {
                      return osl::replaceFile(
                                 path, [](std::FILE* out) { return writes("again\n", out); }) ==
                                     osl::ReplaceFailure::kNone
                                 ? 0
                                 : 1;
                    }),
              0);
  }
}

// Where a name may have been left by anyone (a link, or another user's
// file in a folder everyone may write in), a private file written there
// stays private and the writer's own: it takes neither the bits nor the owner of what it
// replaces, and a link's target is not touched.
TEST_F(FileReplace, ANameLeftInASharedFolderOrALinkGivesThePrivateFileNothing) {
  constexpr uid_t kOther = 47103;
  ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
  const std::string target = (dir_ / "target").string();
  std::ofstream(target) << "other's\n";
  ASSERT_EQ(chmod(target.c_str(), 0666), 0);
  ASSERT_EQ(symlink(target.c_str(), (dir_ / "linked").c_str()), 0);
  std::ofstream(dir_ / "left") << "left\n";
  ASSERT_EQ(chmod((dir_ / "left").c_str(), 0666), 0);
  std::vector<const char*> names{"linked"};
  if (geteuid() == 0) {
    ASSERT_EQ(chown((dir_ / "left").c_str(), kOther, kOther), 0);
    names.push_back("left");
  }
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string path = (dir_ / name).string();
    ASSERT_EQ(osl::replaceFile(
                  path, [](std::FILE* out) { return writes("private\n", out); }, {}, 0600),
              osl::ReplaceFailure::kNone);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(read(path), "private\n");
  }
  EXPECT_EQ(read(target), "other's\n");
}

}  // namespace
