#include "oslayer/shared_library.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, LoadsProjectLibraryByBareNameAndResolvesExports) {
  osl::SharedLibrary lib;
  ASSERT_TRUE(lib.load("oslayer_probe")) << lib.error();
  auto answer = reinterpret_cast<int (*)()>(lib.symbol("oslayerProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(lib.symbol("oslayerProbeHidden"), nullptr) << "hidden symbols must not leak";
  EXPECT_NE(lib.path().find("liboslayer_probe.so"), std::string::npos);
}

TEST(SharedLibrary, RefusesNamesWithPathsAndReportsMissingLibraries) {
  for (const char* name : {"", "../lib/oslayer_probe", "x/y", "x\\y", ".."}) {
    osl::SharedLibrary lib;
    EXPECT_FALSE(lib.load(name)) << name;
    EXPECT_FALSE(lib.error().empty());
  }
  osl::SharedLibrary missing;
  EXPECT_FALSE(missing.load("no_such_library_here"));
  EXPECT_NE(missing.error().find("libno_such_library_here.so"), std::string::npos);
}

TEST(SharedLibrary, SearchesFoldersOfTheLibraryPathSetting) {
  // The probe is in the project folder; a bogus extra folder must not hurt.
  setenv("ORVANE_QUVO_LIBPATH", "/nonexistent:/also/none", 1);
  void* handle = osl::LoadLibraryByName("oslayer_probe");
  unsetenv("ORVANE_QUVO_LIBPATH");
  ASSERT_NE(handle, nullptr) << osl::LastLoadError();
  EXPECT_NE(osl::GetProcAddressByName(handle, "oslayerProbeAnswer"), nullptr);
  osl::FreeLibraryHandle(handle);
  EXPECT_EQ(osl::LoadLibraryByName("a/b"), nullptr);
  EXPECT_FALSE(osl::LastLoadError().empty());
}

}  // namespace
