// Where an LDIF location's file path ends and its context DN begins.
#include "ldapcore/ldif_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder with the files x.ldif and d=1/s.ldif.
class LdifLocationTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ldif-location-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ + "/d=1");
    std::ofstream(folder_ + "/x.ldif") << "\n";
    std::ofstream(folder_ + "/d=1/s.ldif") << "\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string folder_;
};

struct LocationCase {
  const char* location;   // after the test's folder when it starts with '/'
  const char* path;       // likewise
  const char* contextDn;  // null: none
};

TEST_F(LdifLocationTest, TheFilePathEndsWhereTheFileEndsEvenWithSlashesAndEqualsAround) {
  const LocationCase cases[] = {
      {"/x.ldif", "/x.ldif", nullptr},
      {"/x.ldif/o=a,c=b", "/x.ldif", "o=a,c=b"},
      {"/x.ldif/cn=a/b,o=x", "/x.ldif", "cn=a/b,o=x"},
      {"/x.ldif/cn=a\\/b/c,o=x", "/x.ldif", "cn=a\\/b/c,o=x"},
      {"/d=1/s.ldif", "/d=1/s.ldif", nullptr},
      {"/d=1/s.ldif/o=a/b", "/d=1/s.ldif", "o=a/b"},
      // A folder that exists is the path's, whatever its name holds.
      {"/d=1/none.ldif", "/d=1/none.ldif", nullptr},
      {"/d=1/none.ldif/o=a", "/d=1/none.ldif", "o=a"},
      // Without a file on the disk: after the last separator before the first '='.
      {"/none.ldif/o=a/b", "/none.ldif", "o=a/b"},
      {"c:\\data\\none.ldif\\o=a", "c:\\data\\none.ldif", "o=a"},
      {"o=a/b", "o=a/b", nullptr},
      {"none.ldif", "none.ldif", nullptr},
  };
  for (const LocationCase& c : cases) {
    const auto inFolder = [&](const char* text) {
      return text[0] == '/' ? folder_ + text : std::string(text);
    };
    const ldapcore::LdifLocation split = ldapcore::splitLdifLocation(inFolder(c.location));
    EXPECT_EQ(split.path, inFolder(c.path)) << c.location;
    EXPECT_EQ(split.contextDn.value_or("(none)"), c.contextDn ? c.contextDn : "(none)")
        << c.location;
  }
}

TEST_F(LdifLocationTest, AStoreUrlNamesItsFileWithoutSchemeOrContext) {
  const std::string file = folder_ + "/x.ldif";
  EXPECT_EQ(ldapcore::ldifUrlPath("file://" + file + "/cn=a/b,o=x"), file);
  EXPECT_EQ(ldapcore::ldifUrlPath("FILE://" + file), file);
  EXPECT_EQ(ldapcore::ldifUrlPath("File://" + file + "/o=x"), file);
  EXPECT_EQ(ldapcore::ldifUrlPath("FILE:///" + file + "/o=x"), file);
  EXPECT_EQ(ldapcore::ldifUrlPath("FILE:///c:/data/none.ldif/o=a/b"), "c:/data/none.ldif");
  EXPECT_EQ(ldapcore::ldifUrlPath(file + "/o=x"), file);
  EXPECT_EQ(ldapcore::ldifUrlPath("file:/"), "file:/");
}

TEST_F(LdifLocationTest, ALocationPastTheBoundIsAPathAlone) {
  const std::string longer = folder_ + "/x.ldif/o=" + std::string(ldapcore::kMaxLdifLocation, 'a');
  const ldapcore::LdifLocation split = ldapcore::splitLdifLocation(longer);
  EXPECT_EQ(split.path, longer);
  EXPECT_FALSE(split.contextDn.has_value());
}

}  // namespace
