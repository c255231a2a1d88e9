#include "saq/ras1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../ras1_config.h"

RAS1_DEFINE_UNIT("TESTCOMP");

namespace {

std::vector<std::string> captured;
void capture(const char* line, void*) { captured.emplace_back(line); }

class Ras1 : public ::testing::Test {
 protected:
  void SetUp() override {
    captured.clear();
    RAS1_SetSink(&capture, nullptr);
  }
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
};

uint32_t tracedLevel() {
  RAS1_DEFINE_FUNCTION(block);
  return RAS1_Level(&block);
}

TEST(Ras1Config, LevelWordsAndUnitOverrides) {
  struct Case {
    const char* value;
    uint32_t global;
  } cases[] = {{"", 0},
               {"FLOW", RAS1_LEVEL_FLOW},
               {"detail", RAS1_LEVEL_DETAIL},
               {"  ALL ", RAS1_LEVEL_ALL},
               {"0x41", 0x41},
               {"something", RAS1_LEVEL_ERROR},
               {"pylcore=FLOW", RAS1_LEVEL_ERROR},
               {"NONE", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(saq::parseTraceConfig(c.value, "").globalLevel, c.global) << c.value;

  auto config = saq::parseTraceConfig("ERROR pylcore=DETAIL TESTCOMP=all", "");
  EXPECT_EQ(config.levelFor("a/b\\pylcore.cpp", "X"), RAS1_LEVEL_DETAIL);
  EXPECT_EQ(config.levelFor("a/other.cpp", "testcomp"), RAS1_LEVEL_ALL);
  EXPECT_EQ(config.levelFor("a/other.cpp", "X"), RAS1_LEVEL_ERROR);
}

// The unit block carries its binary's build stamp, as __DATE__ " " __TIME__
// write it: "Mmm dd yyyy hh:mm:ss".
TEST(Ras1Unit, CarriesTheBuildStampOfItsBinary) {
  const std::string compiled(RAS1__unit.compiled, RAS1__unit.compiledLen);
  EXPECT_EQ(compiled, std::string(vela_build_stamp));
  ASSERT_EQ(compiled.size(), 20u) << compiled;
  const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const size_t month = months.find(compiled.substr(0, 3));
  EXPECT_TRUE(month != std::string::npos && month % 3 == 0) << compiled;
  const std::string form = compiled.substr(3);
  const std::string shape = " dd dddd dd:dd:dd";
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = form[i] >= '0' && form[i] <= '9';
    // The day of a single-digit date is blank-padded.
    const bool fits = shape[i] == 'd' ? digit || (i == 1 && form[i] == ' ') : form[i] == shape[i];
    EXPECT_TRUE(fits) << compiled << " at " << i + 3;
  }
  EXPECT_EQ(velaBuildDate(), compiled.substr(0, 11));
  EXPECT_EQ(velaBuildTime(), compiled.substr(12));
}

TEST_F(Ras1, FunctionBlocksFollowReconfiguration) {
  unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();
  EXPECT_EQ(tracedLevel(), 0u);
  setenv("SAQ_RAS1", "FLOW ras1_test=DETAIL", 1);
  RAS1_Reconfigure();
  EXPECT_EQ(tracedLevel(), RAS1_LEVEL_DETAIL);
}

TEST_F(Ras1, LinesGoToTheSinkWithFunctionAndText) {
  RAS1_DEFINE_FUNCTION(block);
  RAS1_Event(&block, 10, RAS1_EVENT_ENTRY);
  RAS1_Printf(&block, 11, "Args - %s %d", "x", 5);
  RAS1_Event(&block, 12, RAS1_EVENT_EXIT_VALUE, 0xABCu);
  RAS1_Event(&block, 13, RAS1_EVENT_EXIT);
  const unsigned char bytes[20] = {'A', 'B', 0, 1};
  RAS1_Dump(&block, 14, bytes, sizeof bytes, "buffer");
  ASSERT_EQ(captured.size(), 7u);
  EXPECT_NE(captured[0].find("ras1_test.cpp:10 TestBody: Entry"), std::string::npos) << captured[0];
  EXPECT_NE(captured[1].find("Args - x 5"), std::string::npos);
  EXPECT_NE(captured[2].find("Exit with ABC"), std::string::npos);
  EXPECT_TRUE(captured[3].ends_with("Exit"));
  EXPECT_NE(captured[4].find("buffer (20 bytes)"), std::string::npos);
  EXPECT_NE(captured[5].find(" 41 42 00 01"), std::string::npos);
  EXPECT_NE(captured[5].find("AB.."), std::string::npos);
}

}  // namespace
