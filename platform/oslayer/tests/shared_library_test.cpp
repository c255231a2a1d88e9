/*
 * Loads a small probe library by bare name and by path, and checks which folders are searched and
 * which names are refused. The fixture points ORVANE_QUVO_LIBPATH at the plug-in folder before
 * each test, and tests then narrow or replace that setting. Both the variable and the switch for
 * the project folder are shared by the whole process, so TearDown puts them back.
 */
#include "oslayer/shared_library.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "oslayer/testing_hooks.h"

namespace {

// The probe is a test plug-in: only the library path setting leads to it.
class SharedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied at once, because the setenv that follows may invalidate the pointer from getenv.
    if (const char* old = std::getenv("ORVANE_QUVO_LIBPATH")) saved_ = old;
    setLibraryPath(VELA_PLUGIN_DIR);
  }
  void TearDown() override {
    // Done after every test, so a test that turned the search off and then stopped at a failed
    // ASSERT does not affect the next.
    osl::searchProjectLibraryFolderForTesting(true);
    if (saved_)
      setenv("ORVANE_QUVO_LIBPATH", saved_->c_str(), 1);
    else
      unsetenv("ORVANE_QUVO_LIBPATH");
  }
  static void setLibraryPath(const std::string& folders) {
    setenv("ORVANE_QUVO_LIBPATH", folders.c_str(), 1);
  }

 private:
  // Empty when the variable was unset, which TearDown keeps apart from a variable set to "".
  std::optional<std::string> saved_;
};

TEST_F(SharedLibraryTest, LoadsLibraryByBareNameAndResolvesExports) {
  osl::SharedLibrary lib;
  ASSERT_TRUE(lib.load("oslayer_probe")) << lib.error();
  auto answer = reinterpret_cast<int (*)()>(lib.symbol("oslayerProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // The probe defines this function too, but without the visibility attribute that its exported
  // one carries.
  EXPECT_EQ(lib.symbol("oslayerProbeHidden"), nullptr) << "hidden symbols must not leak";
  EXPECT_NE(lib.path().find("liboslayer_probe.so"), std::string::npos);
}

TEST_F(SharedLibraryTest, RefusesNamesWithPathsAndReportsMissingLibraries) {
  for (const char* name : {"", "../lib/oslayer_probe", "x/y", "x\\y", ".."}) {
    osl::SharedLibrary lib;
    EXPECT_FALSE(lib.load(name)) << name;
    EXPECT_FALSE(lib.error().empty());
  }
  osl::SharedLibrary missing;
  EXPECT_FALSE(missing.load("no_such_library_here"));
  EXPECT_NE(missing.error().find("libno_such_library_here.so"), std::string::npos);
}

TEST_F(SharedLibraryTest, LoadsAFileByItsPathButNeverAFolderOrAMissingFile) {
  osl::SharedLibrary lib;
  ASSERT_TRUE(lib.loadFile(std::string(VELA_PLUGIN_DIR) + "/liboslayer_probe.so")) << lib.error();
  EXPECT_NE(lib.symbol("oslayerProbeAnswer"), nullptr);
  // The last entry is a bare file name that does exist in the folder of the library path: loadFile
  // must not search for it.
  for (const std::string& path :
       {std::string(), std::string(VELA_PLUGIN_DIR), std::string(VELA_PLUGIN_DIR) + "/libnone.so",
        std::string("liboslayer_probe.so")}) {
    osl::SharedLibrary other;
    EXPECT_FALSE(other.loadFile(path)) << path;
    EXPECT_FALSE(other.error().empty());
  }
}

TEST_F(SharedLibraryTest, SearchesEveryFolderOfTheLibraryPathSetting) {
  // Two missing folders and an empty entry stand before the right one, so the search has to go
  // past all three.
  setLibraryPath(std::string("/nonexistent::/also/none:") + VELA_PLUGIN_DIR);
  void* handle = osl::LoadLibraryByName("oslayer_probe");
  ASSERT_NE(handle, nullptr) << osl::LastLoadError();
  EXPECT_NE(osl::GetProcAddressByName(handle, "oslayerProbeAnswer"), nullptr);
  osl::FreeLibraryHandle(handle);
  EXPECT_EQ(osl::LoadLibraryByName("a/b"), nullptr);
  EXPECT_FALSE(osl::LastLoadError().empty());
}

// A folder whose lib/ leads to the probe; from inside it, relative
// settings would find the probe if they were searched.
TEST_F(SharedLibraryTest, RelativeFoldersAreNeverSearched) {
  char pattern[] = "/tmp/oslayer_relative_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  ASSERT_EQ(symlink(VELA_PLUGIN_DIR, (folder + "/lib").c_str()), 0);
  // With a null buffer getcwd allocates the string, which is freed at the end.
  char* here = getcwd(nullptr, 0);
  ASSERT_NE(here, nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  for (const char* folders : {"lib", "./lib", "lib/", "x/../lib"}) {
    setLibraryPath(folders);
    osl::SharedLibrary lib;
    EXPECT_FALSE(lib.load("oslayer_probe")) << folders << " found " << lib.path();
  }
  // The same folder given as an absolute path does load, so the refusals above come from the paths
  // being relative.
  setLibraryPath(folder + "/lib");
  osl::SharedLibrary absolute;
  EXPECT_TRUE(absolute.load("oslayer_probe")) << absolute.error();

  const char* oldHome = std::getenv("ORVANE_QUVO_HOME");
  const std::optional<std::string> savedHome =
      oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
  setenv("ORVANE_QUVO_HOME", ".", 1);
  // With no library path, the relative home is what could lead to ./lib here.
  setLibraryPath("");
  osl::SharedLibrary home;
  EXPECT_FALSE(home.load("oslayer_probe")) << home.path();
  if (savedHome)
    setenv("ORVANE_QUVO_HOME", savedHome->c_str(), 1);
  else
    unsetenv("ORVANE_QUVO_HOME");

  // Back out before the folder is removed; unlink then takes away the link alone, not the plug-in
  // folder, and leaves the folder empty for rmdir.
  ASSERT_EQ(chdir(here), 0);
  free(here);
  unlink((folder + "/lib").c_str());
  rmdir(folder.c_str());
}

TEST_F(SharedLibraryTest, ProjectFolderIsSearchedFirstUnlessATestLeavesItOut) {
  setLibraryPath(VELA_PLUGIN_DIR);
  osl::SharedLibrary own;
  ASSERT_TRUE(own.load("oslayer")) << own.error();
  EXPECT_EQ(own.path(), osl::projectLibraryFolder() + "/liboslayer.so");

  // The name that has just loaded must now fail, even with `own` still in scope, while the probe
  // is still found through the library path.
  osl::searchProjectLibraryFolderForTesting(false);
  osl::SharedLibrary left;
  EXPECT_FALSE(left.load("oslayer"));
  EXPECT_NE(left.error().find("liboslayer.so"), std::string::npos);
  osl::SharedLibrary probe;
  EXPECT_TRUE(probe.load("oslayer_probe")) << probe.error();
}

}  // namespace
