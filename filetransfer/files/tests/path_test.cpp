/*
 * Checks how WUB_Path joins, splits and matches names, keeps paths below a root folder, and
 * creates and removes directories. The name tests need no files, while the others get a fresh
 * small tree for each test, with links that lead out of the receiving folder. Most tests are
 * tables of input, status and expected text, so a new rule is usually a new row. The same ways
 * out, such as "..", a sibling sharing the root's prefix, an absolute path or a link, go through
 * the several confinement calls, which have to agree on the status.
 */
#include "wub_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "wub_test_support.h"

namespace fs = std::filesystem;

namespace {

// The folder recv is the root that paths are confined to. Two links in it lead out: "out" to a
// system folder and "file_link" to secret.txt, which lies beside recv, so reaching that file
// through recv means the confinement failed.
class WubPathTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: with an empty path the tree would be built relative to the current
    // directory. A fatal failure here also keeps the test body from running.
    ASSERT_FALSE(temp_.path().empty());
    root_ = temp_.path();
    fs::create_directories(root_ / "recv" / "sub");
    fs::create_symlink("/etc", root_ / "recv" / "out");
    std::ofstream(root_ / "secret.txt") << "outside";
    fs::create_symlink(root_ / "secret.txt", root_ / "recv" / "file_link");
  }
  // Has no trailing separator, so a test can append "/sub" for a path inside or "x/file" for a
  // sibling whose name merely starts the same.
  std::string recv() const { return (root_ / "recv").string(); }
  wub_test::TempDir temp_{"wub_path"};
  fs::path root_;
};

TEST(WubPathNames, SeparatorsAndJoins) {
  // An array and not a literal, because the separators are replaced in place.
  char path[] = "C:\\dir\\sub";
  WUB_Path::correctSeparator(path);
  EXPECT_STREQ(path, "C:/dir/sub");
  std::string out;
  struct Case {
    const char* file;
    const char* path;
    uint32_t flags;
    const char* want;
  } cases[] = {
      {"a.txt", "/in", 0, "/in/a.txt"},
      {"a.txt", "/in/", 0, "/in/a.txt"},
      {"a.txt", "\\in\\", 0, "/in/a.txt"},
      {"a.txt", "", 0, "a.txt"},
      {"Mem", "hlq.data", WUB_NAME_DATASET, "//'HLQ.DATA(Mem)'"},
      {"Mem", "hlq.data", WUB_NAME_DATASET | WUB_NAME_UNQUOTED, "HLQ.DATA(Mem)"},
      {"hlq.seq", "", WUB_NAME_DATASET, "//'HLQ.SEQ'"},
  };
  // A plain join leaves exactly one separator, so "/in" and "/in/" both give "/in/a.txt". For a
  // data set the path is put in upper case and the file becomes the member with its case kept:
  // "hlq.data" and "Mem" give HLQ.DATA(Mem), wrapped in //'...' unless the unquoted flag is set.
  // With no path the file itself is the data set, so "hlq.seq" is put in upper case.
  for (const Case& c : cases) {
    ASSERT_EQ(WUB_Path::buildQualifiedFilename(c.file, c.path, &out, c.flags), WUB_Success);
    EXPECT_EQ(out, c.want) << c.file << " in " << c.path;
  }
  // A name too long for the join is refused, not cut short.
  std::string longName(1100, 'x');
  EXPECT_EQ(WUB_Path::buildQualifiedFilename(longName.c_str(), "/in", &out, 0), WUB_InvalidPath);
  std::string dir, name;
  EXPECT_EQ(WUB_Path::stripFilename("/in/a.txt", &dir, &name, 0), WUB_Success);
  EXPECT_EQ(dir, "/in/");
  EXPECT_EQ(name, "a.txt");
  // The last argument 1 drops the separator at the end of the folder, and a null name pointer
  // means the name is not wanted.
  EXPECT_EQ(WUB_Path::stripFilename("/in/a.txt", &dir, nullptr, 1), WUB_Success);
  EXPECT_EQ(dir, "/in");
  // A bare name has no folder, which the status reports, yet the name is still filled in.
  EXPECT_EQ(WUB_Path::stripFilename("a.txt", &dir, &name, 0), WUB_NotQualifiedPath);
  EXPECT_EQ(name, "a.txt");
}

// Only '*' and '?' are wild: a name's brackets and backslashes match
// themselves, so a pattern picks the files its letters name.
TEST(WubPathNames, PatternsMatchWithStarsAndQuestionMarksOnly) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "", true},
      {"*", "any name", true},
      {"?", "", false},
      {"?", "a", true},
      {"a*b", "ab", true},
      {"a*b", "axxbxb", true},
      {"a*b", "axxbx", false},
      {"*.txt", "report.txt", true},
      {"*.txt", "report.txt.bak", false},
      {"r?port*", "report 2.txt", true},
      {"report[1]*", "report[1]a.txt", true},
      {"report[1]*", "report1a.txt", false},
      {"[ab]", "a", false},
      {"a\\*", "a\\b", true},
      {"a\\*", "a*", false},
      {"**x", "yyx", true},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"caf\xC3\xA9*", "caf\xC3\xA9.txt", true},
      {"-*", "-dash.txt", true},
  };
  // In "a*b" against "axxbxb" the star must reach past the first b, since the pattern has to use
  // up the whole name. The name of many a's without a b makes a matcher that tries every split
  // among the stars do a great deal of work before it can say no.
  for (const auto& c : cases)
    EXPECT_EQ(WUB_Path::matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(WubPathRequests, RequestPathsAgainstTheRules) {
  struct Case {
    bool relative, accept;
    const char* request;
    WUB_Status status;
    const char* want;
  } cases[] = {
      {true, false, "sub/x", WUB_Success, "/base/sub/x"},
      {true, false, "sub\\x", WUB_Success, "/base/sub/x"},
      {true, false, "", WUB_Success, "/base"},
      {true, false, "a/../../etc/passwd", WUB_InvalidRelativePathSpec, ""},
      {true, false, "/etc/passwd", WUB_InvalidRelativePathSpec, ""},
      {true, false, "X:\\x", WUB_InvalidRelativePathSpec, ""},
      {true, true, "/etc/passwd", WUB_Success, "/etc/passwd"},
      {false, false, "sub", WUB_PathSpecNotAccepted, ""},
      {false, false, "", WUB_Success, "/base"},
      {false, true, "any/where", WUB_Success, "any/where"},
  };
  // With relative paths allowed, a request is appended to the base, but "..", a leading separator
  // or a drive letter is refused. The accept flag lets an absolute path through as it stands. With
  // relative paths off, any text is refused unless accepted, and then the base is not used:
  // "any/where" stays "any/where". An empty request gives the base itself.
  for (const Case& c : cases) {
    WUB_Path path(WUB_Path::Rules{c.relative, c.accept});
    std::string out;
    WUB_Status note;
    EXPECT_EQ(path.buildRelativePath("/base", c.request, nullptr, &out, &note), c.status)
        << c.request;
    EXPECT_EQ(out, c.want) << c.request;
  }
  WUB_Path path(WUB_Path::Rules{true, false});
  std::string out;
  WUB_Status note;
  path.buildRelativePath("/base/", "sub", nullptr, &out, &note);
  // That the base was put in front is told through the note, while the returned status stays
  // WUB_Success. The base's own trailing separator is not doubled.
  EXPECT_EQ(note, WUB_RelativePathApplied);
  EXPECT_EQ(out, "/base/sub");
}

TEST_F(WubPathTree, ConfinementRefusesEveryWayOut) {
  std::string relative;
  struct Case {
    std::string path;
    WUB_Status status;
  } cases[] = {
      {recv() + "/sub/new.txt", WUB_Success},
      {recv(), WUB_Success},
      {recv() + "/../secret.txt", WUB_PathSpecNotAccepted},
      {recv() + "x/file", WUB_PathSpecNotAccepted},
      {"/etc/passwd", WUB_PathSpecNotAccepted},
      {recv() + "/out/passwd", WUB_NoAccess},
      {recv() + "/file_link", WUB_NoAccess},
  };
  // The status tells the two kinds of refusal apart: WUB_PathSpecNotAccepted when the spelling
  // already leads outside, WUB_NoAccess when a link does. The root's name followed by "x/file" is
  // outside although its text begins with the root, so the comparison has to end at a separator. A
  // file that does not exist yet is accepted.
  for (const Case& c : cases) {
    EXPECT_EQ(WUB_Path::confine(recv().c_str(), c.path.c_str(), &relative), c.status) << c.path;
  }
  // Backslashes count as separators, and the part below the root comes back with forward slashes
  // and no leading one.
  ASSERT_EQ(WUB_Path::confine(recv().c_str(), (recv() + "\\sub\\x").c_str(), &relative),
            WUB_Success);
  EXPECT_EQ(relative, "sub/x");

  // openConfined takes a name relative to the root. Starting at -1 lets the check further down
  // show that no refusal stored a descriptor.
  int fd = -1;
  EXPECT_EQ(WUB_Path::openConfined(recv().c_str(), "out/passwd", O_RDONLY, 0, &fd), WUB_NoAccess);
  EXPECT_EQ(WUB_Path::openConfined(recv().c_str(), "file_link", O_RDONLY, 0, &fd), WUB_NoAccess);
  // A file where a folder should be is no way out: the system's reason stays.
  std::ofstream(recv() + "/plain") << "x";
  // Cleared so that the ENOTDIR below can only come from this call. The errno check must stay
  // directly after the open, before anything else can change it.
  errno = 0;
  EXPECT_EQ(WUB_Path::openConfined(recv().c_str(), "plain/x", O_RDONLY, 0, &fd), WUB_FileIOError);
  EXPECT_EQ(errno, ENOTDIR);
  // There is no folder "a" here, yet the answer is not that a path is missing: the climb out is
  // refused for its spelling.
  EXPECT_EQ(WUB_Path::openConfined(recv().c_str(), "a/../../secret.txt", O_RDONLY, 0, &fd),
            WUB_PathSpecNotAccepted);
  EXPECT_EQ(fd, -1);
  ASSERT_EQ(WUB_Path::openConfined(recv().c_str(), "sub/new.txt", O_WRONLY | O_CREAT, 0640, &fd),
            WUB_Success);
  close(fd);
  EXPECT_TRUE(fs::exists(root_ / "recv" / "sub" / "new.txt"));
}

// The name-only forms agree with the walks they stand in for: the part
// below the root that confine gives, and the folder and leaf
// openConfinedPathFolder opens; a path outside is refused as the walks
// refuse it. Links are the walks' and the open's to refuse.
TEST_F(WubPathTree, TheNameOnlyFormsSplitAsTheWalksDo) {
  // The folder column is the part after recv(), so "" stands for the root itself.
  struct Case {
    std::string path;
    WUB_Status status;
    const char* relative;
    const char* folder;
    const char* leaf;
  } cases[] = {
      {recv() + "/sub/new.txt", WUB_Success, "sub/new.txt", "/sub", "new.txt"},
      {recv() + "\\sub\\x", WUB_Success, "sub/x", "/sub", "x"},
      {recv() + "//sub//y", WUB_Success, "sub//y", "/sub", "y"},
      {recv() + "/top.txt", WUB_Success, "top.txt", "", "top.txt"},
      {recv() + "/../secret.txt", WUB_PathSpecNotAccepted, "", "", ""},
      {recv() + "x/file", WUB_PathSpecNotAccepted, "", "", ""},
      {"/etc/passwd", WUB_PathSpecNotAccepted, "", "", ""},
  };
  // In the row with doubled separators those after the root are dropped, while the inner ones stay
  // in the relative part, "sub//y". The folder still ends as "/sub" and the leaf is "y".
  for (const Case& c : cases) {
    std::string relative;
    std::string folder;
    std::string leaf;
    EXPECT_EQ(WUB_Path::relativeBelow(recv().c_str(), c.path.c_str(), &relative), c.status)
        << c.path;
    EXPECT_EQ(WUB_Path::splitConfinedPath(recv().c_str(), c.path.c_str(), &folder, &leaf), c.status)
        << c.path;
    // The refused rows end here, as only their status is promised.
    if (c.status != WUB_Success) continue;
    EXPECT_EQ(relative, c.relative) << c.path;
    EXPECT_EQ(folder, recv() + c.folder) << c.path;
    EXPECT_EQ(leaf, c.leaf) << c.path;
    std::string confined;
    ASSERT_EQ(WUB_Path::confine(recv().c_str(), c.path.c_str(), &confined), WUB_Success);
    EXPECT_EQ(confined, relative);
    int dirFd = -1;
    std::string walked;
    // Unlike the name-only forms, this one really opens the folder, so an accepted row must name a
    // folder that exists in the tree.
    ASSERT_EQ(WUB_Path::openConfinedPathFolder(recv().c_str(), c.path.c_str(), &dirFd, &walked),
              WUB_Success);
    close(dirFd);
    EXPECT_EQ(walked, leaf);
  }
  // The question is about the link itself, not about the file it points to.
  EXPECT_TRUE(WUB_Path::isLinkAt(AT_FDCWD, recv() + "/file_link"));
  EXPECT_FALSE(WUB_Path::isLinkAt(AT_FDCWD, recv() + "/sub"));
}

// The one-walk check and open of a target's folder refuses what confine
// refuses, and opens the folder the name lies in.
TEST_F(WubPathTree, TheTargetsFolderIsOpenedInOneWalkThatRefusesEveryWayOut) {
  struct Case {
    std::string path;
    WUB_Status status;
    const char* leaf;
  } cases[] = {
      {recv() + "/sub/new.txt", WUB_Success, "new.txt"},
      {recv() + "/../secret.txt", WUB_PathSpecNotAccepted, ""},
      {recv() + "x/file", WUB_PathSpecNotAccepted, ""},
      {"/etc/passwd", WUB_PathSpecNotAccepted, ""},
      {recv() + "/out/passwd", WUB_NoAccess, ""},
      {recv() + "/file_link", WUB_NoAccess, ""},
      {recv() + "/none/new.txt", WUB_PathNotFound, ""},
  };
  // The link at the last name is refused too, although only the folder before it is opened. A
  // missing folder gives WUB_PathNotFound, so it is not mistaken for an attempt to get out.
  for (const Case& c : cases) {
    int dirFd = -1;
    std::string leaf;
    EXPECT_EQ(WUB_Path::openConfinedPathFolder(recv().c_str(), c.path.c_str(), &dirFd, &leaf),
              c.status)
        << c.path;
    // A descriptor is handed over exactly when the call succeeds, and then the caller has to close
    // it.
    EXPECT_EQ(dirFd >= 0, c.status == WUB_Success) << c.path;
    if (dirFd < 0) continue;
    EXPECT_EQ(leaf, c.leaf);
    struct stat opened {};
    struct stat sub {};
    ASSERT_EQ(fstat(dirFd, &opened), 0);
    ASSERT_EQ(stat((root_ / "recv" / "sub").c_str(), &sub), 0);
    // The inode number shows that it is the same folder, whatever path led to it.
    EXPECT_EQ(opened.st_ino, sub.st_ino);
    close(dirFd);
  }
}

// The target's walk refuses what confine refuses, keeps its folder open
// and says what is at its name, so neither is asked again by name. A
// folder not there yet is for confine to judge.
TEST_F(WubPathTree, TheTargetsWalkHoldsItsFolderAndSaysWhatIsAtItsName) {
  // Five bytes, so that the size checked below shows that the target's stat data came from this
  // file.
  std::ofstream(root_ / "recv" / "sub" / "old.txt") << "12345";
  struct Case {
    std::string path;
    WUB_Status status;
    bool exists;
  } cases[] = {
      {recv() + "/sub/new.txt", WUB_Success, false},
      {recv() + "/sub/old.txt", WUB_Success, true},
      {recv() + "/sub", WUB_Success, true},
      {recv() + "/../secret.txt", WUB_PathSpecNotAccepted, false},
      {"/etc/passwd", WUB_PathSpecNotAccepted, false},
      {recv() + "/out/passwd", WUB_NoAccess, false},
      {recv() + "/file_link", WUB_NoAccess, false},
      {recv() + "/none/new.txt", WUB_PathNotFound, false},
  };
  struct stat sub {};
  ASSERT_EQ(stat((root_ / "recv" / "sub").c_str(), &sub), 0);
  for (const Case& c : cases) {
    WUB_Path::Target target;
    EXPECT_EQ(WUB_Path::openConfinedTarget(recv().c_str(), c.path.c_str(), &target), c.status)
        << c.path;
    // The folder is held exactly on success. A missing last name is still a success, with exists
    // false, because a new file is a valid target.
    EXPECT_EQ(target.folder.held(), c.status == WUB_Success) << c.path;
    EXPECT_EQ(target.exists, c.exists) << c.path;
    // For recv's own "sub" the held folder is recv, so the inode would not match, and a directory
    // cannot be opened for writing anyway.
    if (c.status != WUB_Success || c.path == recv() + "/sub") continue;
    struct stat opened {};
    ASSERT_EQ(fstat(target.folder.fd(), &opened), 0);
    EXPECT_EQ(opened.st_ino, sub.st_ino) << c.path;
    if (c.exists) {
      EXPECT_EQ(target.seen.st_size, 5) << c.path;
    }
    // The open in the held folder reaches the same file.
    int fd = -1;
    // O_CREAT makes new.txt and opens old.txt as it is. A row that expects new.txt to be absent
    // therefore has to come before this open has made it.
    ASSERT_EQ(
        WUB_Path::openAt(target.folder.fd(), target.leaf.c_str(), O_WRONLY | O_CREAT, 0600, &fd),
        WUB_Success);
    close(fd);
    EXPECT_TRUE(fs::exists(c.path)) << c.path;
  }
  // A link at the name is refused by the open in the folder too.
  WUB_Path::Target top;
  // The name "x" does not exist and does not matter: the call is only there to get recv held open.
  ASSERT_EQ(WUB_Path::openConfinedTarget(recv().c_str(), (recv() + "/x").c_str(), &top),
            WUB_Success);
  int fd = -1;
  // The link points to an existing file, so an open that followed it would succeed.
  EXPECT_EQ(WUB_Path::openAt(top.folder.fd(), "file_link", O_WRONLY, 0, &fd), WUB_NoAccess);
  EXPECT_EQ(fd, -1);
}

TEST_F(WubPathTree, DirectoriesAreCreatedAndTested) {
  std::string deep = recv() + "/a/b/c";
  // createPath makes only the last level and fails while "a" and "b" are missing; createFullPath
  // makes them all.
  EXPECT_EQ(WUB_Path::createPath(deep.c_str()), WUB_CreatePathError);
  EXPECT_EQ(WUB_Path::createFullPath(deep.c_str()), WUB_Success);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(WUB_Path::createPath(deep.c_str()), WUB_Success);  // existed
  // The current directory belongs to the whole process, so testing a path by changing into it
  // would disturb other threads.
  std::string cwd;
  ASSERT_EQ(WUB_Path::getCurrentPath(&cwd), WUB_Success);
  EXPECT_EQ(WUB_Path::testPath(deep.c_str(), 0), WUB_Success);
  EXPECT_EQ(WUB_Path::testPath((recv() + "/none").c_str(), 0), WUB_InvalidPath);
  std::string after;
  WUB_Path::getCurrentPath(&after);
  EXPECT_EQ(after, cwd);  // never changed
}

TEST_F(WubPathTree, RemovalKeepsToItsTreeAndRefusesRoots) {
  // All of these are spellings of a root or of a drive's root, with either separator or a trailing
  // dot. They are tried with recursion on, so the refusal has to come before anything is deleted.
  for (const char* root : {"/", "\\", "C:", "C:\\", "C:/.", "//", "/."}) {
    EXPECT_EQ(WUB_Path::removePath(root, true), WUB_CantDeleteRoot) << root;
  }
  fs::create_directories(root_ / "recv" / "sub" / "deeper");
  std::ofstream(root_ / "recv" / "sub" / "a.txt") << "a";
  std::ofstream(root_ / "recv" / "sub" / "b.log") << "b";
  std::ofstream(root_ / "recv" / "sub" / "deeper" / "c.txt") << "c";
  // A pattern empties what it matches and keeps the directory.
  EXPECT_EQ(WUB_Path::removePath((recv() + "/sub/a*").c_str(), false), WUB_Success);
  EXPECT_FALSE(fs::exists(root_ / "recv" / "sub" / "a.txt"));
  EXPECT_TRUE(fs::exists(root_ / "recv" / "sub" / "b.log"));
  // The star matches the folder "deeper" as well. Without recursion it is left alone and the call
  // still succeeds, whereas naming the directory itself, as below, fails when something remains in
  // it.
  EXPECT_EQ(WUB_Path::removePath((recv() + "/sub/*").c_str(), false), WUB_Success);
  EXPECT_FALSE(fs::exists(root_ / "recv" / "sub" / "b.log"));
  EXPECT_TRUE(fs::is_directory(root_ / "recv" / "sub"));
  // Without recursion a directory stays, so the tree cannot go.
  EXPECT_EQ(WUB_Path::removePath((recv() + "/sub").c_str(), false), WUB_FileDeleteError);
  EXPECT_TRUE(fs::exists(root_ / "recv" / "sub" / "deeper" / "c.txt"));
  // Links are removed, never followed.
  EXPECT_EQ(WUB_Path::removePath(recv().c_str(), true), WUB_Success);
  EXPECT_FALSE(fs::exists(root_ / "recv"));
  // Both links were still in recv when it was removed, so their targets being here shows that the
  // removal took the links and did not go through them.
  EXPECT_TRUE(fs::exists(root_ / "secret.txt"));
  EXPECT_TRUE(fs::exists("/etc/passwd"));
  // By now recv itself is gone, so the parent is missing as well as the name, and the status is
  // still WUB_PathNotFound.
  EXPECT_EQ(WUB_Path::removePath((recv() + "/gone").c_str(), true), WUB_PathNotFound);
  EXPECT_EQ(WUB_Path::removeDirectory((recv() + "/gone").c_str()), WUB_PathNotFound);
}

}  // namespace
