#include "yixshr/yix_dynamic_lib.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
  EXPECT_STREQ(missing.getReason(), "no entry NoSuchEntry in libyixshr_entry_probe.so");
  EXPECT_TRUE(loaded(kProbe));
  yixDynamicLib none("yixshr_entry_probe", "YixNullEntry");
  EXPECT_EQ(none.getResult(), nullptr);
  EXPECT_STREQ(none.getReason(), "entry YixNullEntry of libyixshr_entry_probe.so gave nothing");
  yixDynamicLib found("yixshr_entry_probe", "YixProbeEntry");
  EXPECT_STREQ(found.getReason(), "");
}

// A file of the library's name that the system loader refuses: its words
// are the reason, the error number stays 2.
TEST(DynamicLib, ALibraryTheLoaderRefusesGivesTheLoadersWords) {
  char folder[] = "/tmp/yixlibXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/libyixshr_not_elf.so";
  std::FILE* out = std::fopen(file.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("not a shared object\n", out);
  std::fclose(out);
  const char* before = std::getenv("ORVANE_QUVO_LIBPATH");
  const std::string kept = before ? before : "";
  setenv("ORVANE_QUVO_LIBPATH", folder, 1);
  {
    yixDynamicLib library("yixshr_not_elf", "YixProbeEntry");
    EXPECT_EQ(library.getResult(), nullptr);
    EXPECT_EQ(library.getError(), 2);
    const std::string reason = library.getReason();
    // "<file>: <why>", in the system loader's words.
    EXPECT_EQ(reason.rfind(file + ": ", 0), 0u) << reason;
    EXPECT_GT(reason.size(), file.size() + 2) << reason;
  }
  if (before)
    setenv("ORVANE_QUVO_LIBPATH", kept.c_str(), 1);
  else
    unsetenv("ORVANE_QUVO_LIBPATH");
  std::filesystem::remove_all(folder);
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
    EXPECT_NE(std::string(library.getReason()).find(name), std::string::npos) << name;
  }
  EXPECT_FALSE(loaded(copy));
  std::filesystem::remove_all(folder);
}

}  // namespace
