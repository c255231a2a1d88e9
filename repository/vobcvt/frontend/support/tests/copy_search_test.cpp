/*
 * Lays out small folders in the fixture's temporary directory and checks which path rFind gives.
 * Both tests begin the search, add directories and extensions, and call rReadAllDirs before the
 * first look-up.
 */
#include <filesystem>

#include "support/copy_search.h"
#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

class CopySearchTest : public testing::FrontendTest {};

TEST_F(CopySearchTest, DirectoriesInOrderExtensionsLastAddedFirst) {
  std::filesystem::create_directories(dir_ + "/one");
  std::filesystem::create_directories(dir_ + "/two");
  write_file("two/MEMBER.cpy", "x");
  write_file("two/member.cbl", "x");
  write_file("one/other", "x");
  Begin_rFsearch(false);
  rAddDir(dir_ + "/one");
  rAddDir(dir_ + "/two");
  rAddExtension(".cbl");
  rAddExtension(".cpy");
  rAddExtension("");
  rReadAllDirs();
  // Both files in two fit the name when case is ignored; .cpy was added after .cbl and so wins.
  EXPECT_EQ(rFind("member"), dir_ + "/two/MEMBER.cpy");
  EXPECT_EQ(rFind("OTHER"), dir_ + "/one/other");
  EXPECT_EQ(rFind("missing"), std::nullopt);
  EXPECT_EQ(rFind(""), std::nullopt);
}

TEST_F(CopySearchTest, CaseSensitiveSearchAndDirectoryInFront) {
  std::filesystem::create_directories(dir_ + "/a");
  std::filesystem::create_directories(dir_ + "/b");
  write_file("a/Rec", "x");
  write_file("b/Rec", "x");
  Begin_rFsearch(true);
  rAddDir(dir_ + "/a");
  // The false puts b ahead of a, and its trailing slash is not doubled in the path found.
  rAddDir(dir_ + "/b/", false);
  rAddExtension("");
  rReadAllDirs();
  EXPECT_EQ(rFind("Rec"), dir_ + "/b/Rec");
  EXPECT_EQ(rFind("REC"), std::nullopt);
}

}  // namespace
}  // namespace vobcbl
