#include "yixshr/yix_dynamic_lib.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Whether a library of that file is loaded in the process (no new load).
bool loaded(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

const std::string kProbe = std::string(VELA_PLUGIN_DIR) + "/libyixshr_entry_probe.so";

TEST(DynamicLib, CallsTheEntryOnceAndKeepsTheLibraryLoaded) {
  {
    yixDynamicLib library("yixshr_entry_probe", "YixProbeEntry");
    ASSERT_NE(library.getResult(), nullptr);
    EXPECT_EQ(*static_cast<int*>(library.getResult()), 42);
    EXPECT_TRUE(loaded(kProbe));
  }
  EXPECT_FALSE(loaded(kProbe));
}

TEST(DynamicLib, MissingEntryAndNullResult) {
  yixDynamicLib missing("yixshr_entry_probe", "NoSuchEntry");
  EXPECT_EQ(missing.getResult(), nullptr);
  EXPECT_EQ(missing.getError(), 0);
  EXPECT_TRUE(loaded(kProbe));
  yixDynamicLib none("yixshr_entry_probe", "YixNullEntry");
  EXPECT_EQ(none.getResult(), nullptr);
}

// Names that are not bare library names, and libraries that do not exist,
// give error 2 (no such file).
TEST(DynamicLib, RefusedAndMissingLibrariesGiveErrorTwo) {
  // A real library at a path: refused without being opened.
  char folder[] = "/tmp/yixlibXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string copy = std::string(folder) + "/libx.so";
  std::filesystem::copy_file(kProbe, copy);
  const std::string withPath = std::string(folder) + "/x";
  for (const char* name : {"t.dll", "no_such_library", "../x", withPath.c_str(), ""}) {
    yixDynamicLib library(name, "YixProbeEntry");
    EXPECT_EQ(library.getResult(), nullptr) << name;
    EXPECT_EQ(library.getError(), 2) << name;
  }
  EXPECT_FALSE(loaded(copy));
  std::filesystem::remove_all(folder);
}

}  // namespace
