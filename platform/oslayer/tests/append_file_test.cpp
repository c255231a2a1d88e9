/*
 * Checks openOwnAppendFile against real files in a folder made for each test: what it creates and
 * appends to, and which errno it gives for things at the name that are not the caller's own plain
 * file. The append helper turns each try into 0 or that errno, and the files' contents then show
 * whether anything was written.
 */
#include "oslayer/append_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AppendFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("osl_append_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Open to everyone with the sticky bit, as /tmp is. The mode is set by chmod because the umask
    // would narrow it at creation.
    ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
    std::ofstream(dir_ / "target") << "kept\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Appends text at name: 0, or the open's errno.
  int append(const char* name, const char* text, mode_t mode = 0600) {
    const int fd = osl::openOwnAppendFile((dir_ / name).c_str(), mode);
    if (fd < 0) return errno;
    const ssize_t length = static_cast<ssize_t>(std::char_traits<char>::length(text));
    EXPECT_EQ(write(fd, text, static_cast<size_t>(length)), length);
    close(fd);
    return 0;
  }
  fs::path dir_;
};

TEST_F(AppendFile, AnOwnFileIsMadeNarrowedByTheUmaskAndAppendedTo) {
  // 0640 under a umask of 077 leaves 0600. The second append asks for 0640 under the old umask,
  // and the mode checked at the end shows that an existing file is not widened.
  const mode_t old = umask(077);
  EXPECT_EQ(append("log", "one\n", 0640), 0);
  umask(old);
  EXPECT_EQ(append("log", "two\n", 0640), 0);
  EXPECT_EQ(contents(dir_ / "log"), "one\ntwo\n");
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// What another user may leave at a log's name in a shared folder: nothing
// is written through it.
TEST_F(AppendFile, WhatAnotherUserMayLeaveAtTheNameIsRefused) {
  fs::create_symlink(dir_ / "target", dir_ / "link");
  // This gives target a link count of 2, so it is refused under its own name's second entry
  // although owner and type are right.
  fs::create_hard_link(dir_ / "target", dir_ / "second");
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* name;
    int error;
  };
  std::vector<Case> cases{{"link", ELOOP}, {"second", EINVAL}, {"folder", EISDIR}};
  // Only root can give a file to another user. Mode 0666 lets everyone write, so the refusal has
  // to come from the owner.
  if (geteuid() == 0) {
    std::ofstream(dir_ / "others") << "theirs\n";
    ASSERT_EQ(chown((dir_ / "others").c_str(), 47201, 47201), 0);
    ASSERT_EQ(chmod((dir_ / "others").c_str(), 0666), 0);
    cases.push_back({"others", EPERM});
  }
  for (const Case& c : cases) EXPECT_EQ(append(c.name, "forged\n"), c.error) << c.name;
  EXPECT_EQ(contents(dir_ / "target"), "kept\n");
  if (geteuid() == 0) {
    EXPECT_EQ(contents(dir_ / "others"), "theirs\n");
  }
}

}  // namespace
