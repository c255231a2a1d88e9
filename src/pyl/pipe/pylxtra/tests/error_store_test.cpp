/*
 * Checks how pylStoreError fills a caller's error record, and how file names and the build stamp
 * are derived for its data text. The record has a Main and a Sub entry, and Status bits tell which
 * are filled. Most tests start from a zeroed record, store one or more errors through a shared
 * helper and then inspect both entries. Type flags can redirect an error to Main, and the text
 * tests pin down where long parts are cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "pylxtra/pyl_error.h"

namespace {

// Fixes the arguments the tests do not vary. The 42 is the line number that reappears in expected
// texts such as Module(pylcore.cpp:42).
void store(PYLERROR& status, uint32_t returnCode, uint32_t errorType, const char* message = "text",
           const char* file = "pylcore.cpp", PYLSUBERROR** slot = nullptr) {
  pylStoreError(&status, slot, returnCode, PYLOPTYPE_PYL, 0, 1, errorType, 42, nullptr,
                "$Revision: 1.3 $", file, message);
}

// Passes a null message, so the returned data text starts directly with the Module part.
std::string moduleOf(const char* file) {
  PYLERROR status{};
  store(status, PYLRC_INVALID_PARAMETER, PYLETYPE_API, nullptr, file);
  return status.Main.Data;
}

// The first error is kept as the cause and the latest one as Sub. Of codes 1, 2 and 3, the 2 is
// lost.
TEST(PylStoreError, FirstGoesToMainSecondToSubThirdOverwritesSub) {
  PYLERROR status{};
  store(status, 1, PYLETYPE_API);
  store(status, 2, PYLETYPE_API);
  store(status, 3, PYLETYPE_API);
  EXPECT_EQ(status.Status, PYLERRSTAT_MAIN | PYLERRSTAT_SUB);
  EXPECT_EQ(status.Main.ReturnCode, 1u);
  EXPECT_EQ(status.Sub.ReturnCode, 3u);
  EXPECT_EQ(status.Main.CompCode, PYLCC_ERROR);
}

// The old Main moves to Sub with its own type, and the new error takes Main. PYLETYPE_PUSH only
// steers the storing and is not kept.
TEST(PylStoreError, PushMovesMainToSubAndDropsThePushBit) {
  PYLERROR status{};
  store(status, 1, PYLETYPE_ERROR);
  store(status, 2, PYLETYPE_API | PYLETYPE_PUSH);
  EXPECT_EQ(status.Status, PYLERRSTAT_MAIN | PYLERRSTAT_SUB);
  EXPECT_EQ(status.Main.ReturnCode, 2u);
  EXPECT_EQ(status.Main.ErrorType, PYLETYPE_API);
  EXPECT_EQ(status.Sub.ReturnCode, 1u);
  EXPECT_EQ(status.Sub.ErrorType, PYLETYPE_ERROR);
}

// With no Main to move, the type is stored as given, flag included. The formatter must therefore
// ignore the bit and still print PYLETYPE_API.
TEST(PylStoreError, PushIntoEmptyRecordKeepsThePushBit) {
  PYLERROR status{};
  store(status, 7, PYLETYPE_API | PYLETYPE_PUSH);
  EXPECT_EQ(status.Status, PYLERRSTAT_MAIN);
  EXPECT_EQ(status.Main.ErrorType, PYLETYPE_API | PYLETYPE_PUSH);
  char text[400];
  uint32_t size = sizeof text;
  pylDoFormatError(&status.Main, 0, text, &size);
  EXPECT_NE(std::string(text).find("ErrorType(PYLETYPE_API)"), std::string::npos) << text;
}

// Code 1 is replaced rather than moved, so the Sub status bit stays clear. The slot output points
// at the entry that was written.
TEST(PylStoreError, ForceMainOverwritesMainWithoutTheForceBit) {
  PYLERROR status{};
  store(status, 1, PYLETYPE_ERROR);
  PYLSUBERROR* slot = nullptr;
  store(status, 2, PYLETYPE_CRITICAL | PYLETYPE_FORCE_MAIN, "x", "f.cpp", &slot);
  EXPECT_EQ(status.Status, PYLERRSTAT_MAIN);
  EXPECT_EQ(status.Main.ReturnCode, 2u);
  EXPECT_EQ(status.Main.ErrorType, PYLETYPE_CRITICAL);
  EXPECT_EQ(slot, &status.Main);
}

TEST(PylStoreError, OtherStatusBitsAreLeftAlone) {
  PYLERROR status{};
  // A bit that is neither MAIN nor SUB must survive, and must not make the record look filled: the
  // first error still goes to Main and the second to Sub.
  status.Status = 0x100;
  PYLSUBERROR* slot = nullptr;
  store(status, 1, PYLETYPE_API, "x", "f.cpp", &slot);
  store(status, 2, PYLETYPE_API, "x", "f.cpp", &slot);
  EXPECT_EQ(status.Status, 0x100u | PYLERRSTAT_MAIN | PYLERRSTAT_SUB);
  EXPECT_EQ(slot, &status.Sub);
}

TEST(PylStoreError, DataTextHoldsMessageModuleAndBuild) {
  PYLERROR status{};
  store(status, 7, PYLETYPE_API, "bad handle", "src\\pipe\\pylcore.cpp");
  EXPECT_EQ(
      std::string(status.Main.Data),
      std::string("Data(bad handle) Module(pylcore.cpp:42) Build(") + pylGetBuildStamp() + ")");
}

// The text ends at 199 characters. "Data(" and the closing ") " take 7 of them, so 192 of the 300
// message characters remain and the closing bracket is kept.
TEST(PylStoreError, LongMessageIsCutAndLeavesNoRoomForTheModule) {
  PYLERROR status{};
  const std::string message(300, 'm');
  store(status, 7, PYLETYPE_API, message.c_str());
  const std::string data = status.Main.Data;
  EXPECT_EQ(data.size(), 199u);
  EXPECT_EQ(data.substr(0, 5), "Data(");
  EXPECT_EQ(data.substr(data.size() - 2), ") ");
  EXPECT_EQ(data.find("Module("), std::string::npos);
}

// The data part takes 5 + 170 + 2 = 177 characters, so Module( starts at index 177. The 22
// characters left are one short of the full module part with its trailing space.
TEST(PylStoreError, ModulePartIsCutToTheDataArea) {
  PYLERROR status{};
  const std::string message(170, 'm');
  store(status, 7, PYLETYPE_API, message.c_str());
  const std::string data = status.Main.Data;
  EXPECT_EQ(data.size(), 199u);
  EXPECT_EQ(data.substr(177, 7), "Module(");
}

// Only a prefix is compared because the Build part that follows varies with the build.
struct ModuleCase {
  const char* file;
  const char* expectedPrefix;
};

class PylStoreErrorModule : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(PylStoreErrorModule, NamesTheFileOfThePath) {
  EXPECT_EQ(moduleOf(GetParam().file).rfind(GetParam().expectedPrefix, 0), 0u)
      << moduleOf(GetParam().file);
}

// A null file becomes Unknown. The last name has 60 characters and loses its first 10, so the
// final 50 stay, extension included.
INSTANTIATE_TEST_SUITE_P(
    Paths, PylStoreErrorModule,
    ::testing::Values(ModuleCase{"c:\\src\\pipe\\pylcore.c", "Module(pylcore.c:42) "},
                      ModuleCase{"/src/pipe/pylcore.cpp", "Module(pylcore.cpp:42) "},
                      ModuleCase{"pylcore.c", "Module(pylcore.c:42) "},
                      ModuleCase{nullptr, "Module(Unknown:42) "},
                      ModuleCase{
                          "dir\\0123456789abcdefghij0123456789ABCDEFGHIJ0123456789klmnopqr.c",
                          "Module(abcdefghij0123456789ABCDEFGHIJ0123456789klmnopqr.c:42) "}));

TEST(PylStoreError, EmptyMessageLeavesOutTheDataPart) {
  EXPECT_EQ(moduleOf("a.c").rfind("Module(a.c:42) Build(", 0), 0u);
}

// The last separator of either kind decides. A path ending in one gives an empty name, and null is
// handed back as null.
TEST(PylGetFileName, SplitsOnBothSeparators) {
  EXPECT_STREQ(pylGetFileName("a\\b/c\\d.c"), "d.c");
  EXPECT_STREQ(pylGetFileName("a/b\\c/d.c"), "d.c");
  EXPECT_STREQ(pylGetFileName("d.c"), "d.c");
  EXPECT_STREQ(pylGetFileName("dir\\"), "");
  EXPECT_EQ(pylGetFileName(nullptr), nullptr);
}

TEST(PylGetBuildStamp, NamesSuiteBuildAndSixDigitDate) {
  const std::string stamp = pylGetBuildStamp();
  // The prefix is 10 characters long, which the substr call for the id relies on, so a mismatch
  // has to stop the test here.
  ASSERT_EQ(stamp.rfind("QUVO v2.0 ", 0), 0u);
  const std::string date = stamp.substr(stamp.rfind(' ') + 1);
  EXPECT_EQ(date.size(), 6u);
  EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos);
  const std::string id = stamp.substr(10, stamp.rfind(' ') - 10);
  EXPECT_NE(id.find('-'), std::string::npos) << id;
}

}  // namespace
