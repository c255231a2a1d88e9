/*
 * Checks the splitting of paths at both kinds of slash, the expansion of patterns and the test for
 * plain files, using a small folder tree made for the purpose.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "vobutil/os_path.h"

namespace {

TEST(OsPath, SplitsAndGlobs) {
  EXPECT_EQ(VobOsPath::baseName("dir\\sub/name.ext"), "name.ext");
  EXPECT_EQ(VobOsPath::baseName("c:name"), "c:name");
  // Nothing follows the last separator, so the base name is empty rather than "dir".
  EXPECT_EQ(VobOsPath::baseName("dir\\"), "");
  EXPECT_EQ(VobOsPath::pathName("dir\\sub/name.ext"), "dir\\sub/");
  EXPECT_EQ(VobOsPath::pathName("c:name"), "c:");
  EXPECT_EQ(VobOsPath::pathName("name"), "");
  // The process id keeps test processes that run side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vobpath" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "a.txt") << "x";
  std::ofstream(dir / "data" / "b.log") << "x";
  const std::string data = (dir / "data").string() + "/";
  EXPECT_EQ(VobOsPath::glob((data + "*.txt").c_str()), VobOsPath::StringList{data + "a.txt"});
  EXPECT_TRUE(VobOsPath::glob((data + "*.none").c_str()).empty());
  EXPECT_EQ(VobOsPath::globArgs({data + "missing", data + "b.log"}),
            VobOsPath::StringList{data + "b.log"});
  EXPECT_TRUE(VobOsPath::isFile(data + "a.txt"));
  // A folder is not a file, even though it exists.
  EXPECT_FALSE(VobOsPath::isFile(data));
  EXPECT_FALSE(VobOsPath::isFile(data + "missing"));
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir / "data");
  EXPECT_EQ(VobOsPath::glob("a.*"),
            VobOsPath::StringList{std::filesystem::current_path().string() + "/a.txt"});
  // Go back before deleting the tree; otherwise the process would be left in a removed folder.
  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(dir);
}

}  // namespace
