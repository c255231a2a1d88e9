// The framework table, its look-up and the return-code map.
#include <gtest/gtest.h>

#include <cstring>

#include "yixerf/yixerf.h"

namespace {

struct MapCase {
  uint32_t returnCode;
  uint32_t eventId;
};

class ReturnCodeMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(ReturnCodeMap, GivesTheFirstGroupsEvent) {
  EXPECT_EQ(yixMapErrorCode(GetParam().returnCode), GetParam().eventId) << GetParam().returnCode;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ReturnCodeMap,
    ::testing::Values(MapCase{0, 0}, MapCase{41, 0x80000019}, MapCase{20, 0x80000007},
                      MapCase{79, 0x80000007}, MapCase{101, 0}, MapCase{54, 0}, MapCase{150, 0},
                      MapCase{13, 0x80000001}, MapCase{146, 0x80000001}, MapCase{60, 0x80000002},
                      MapCase{61, 0x80000003}, MapCase{64, 0x80000004}, MapCase{1, 0x80000005},
                      MapCase{67, 0x80000005}, MapCase{26, 0x80000006}, MapCase{49, 0x80000006},
                      MapCase{66, 0x80000008}, MapCase{68, 0x80000009}, MapCase{30, 0x8000000A},
                      MapCase{31, 0x8000000A}, MapCase{999, 0}));

TEST(FrameworkTable, HoldsEveryMessageInNumberOrderEndingWithTheUnknownRecord) {
  for (uint32_t number = 1; number <= 88; ++number) {
    const yixXcptDesc* found = nullptr;
    bool any = false;
    for (uint32_t severity : {0u, 1u, 2u}) {
      const yixXcptDesc* desc = nullptr;
      if (yixFindXcptDesc(severity << 30 | number, &desc)) {
        found = desc;
        any = true;
      }
    }
    ASSERT_TRUE(any) << number;
    EXPECT_EQ(found->EventId & 0xFFFF, number);
    if (number > 1) {
      EXPECT_EQ((found - 1)->EventId & 0xFFFF, number - 1);
    }
    ASSERT_NE(found->Text, nullptr);
    EXPECT_EQ(std::strchr(found->Text, '\n'), nullptr);
  }
  const yixXcptDesc* last = nullptr;
  ASSERT_EQ(yixFindXcptDesc(0x80000058, &last), 1);
  EXPECT_STREQ(last->Text, "The PlugIn for the Connector Framework %1 %2 cannot be created.");
  EXPECT_EQ(last[1].EventId, YIX_END_OF_TABLE);
  EXPECT_STREQ(last[1].Text, "Unknown Error Reported");
}

TEST(FrameworkTable, KeepsTheActionWordsOfTheSpecialEvents) {
  struct Case {
    uint32_t id;
    uint32_t columns[5];
  };
  const Case cases[] = {
      {0x80000005, {0xA85, 0xA85, 0xA85, 0xAA5, 0xA85}},
      {0x80000006, {0xA85, 0xA85, 0xA45, 0xAA5, 0xA45}},
      {0x4000001A, {0xA45, 0xA45, 0xA45, 0xAA5, 0xA45}},
      {0x00000037, {0xA89, 0xA89, 0xA89, 0xAA5, 0xA89}},
      {0x4000003E, {0xA89, 0xA89, 0xA89, 0xAA5, 0xA89}},
      {0x40000047, {0xA89, 0xA89, 0xA89, 0xAA5, 0xA89}},
  };
  for (const Case& c : cases) {
    const yixXcptDesc* desc = nullptr;
    ASSERT_EQ(yixFindXcptDesc(c.id, &desc), 1) << std::hex << c.id;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(desc->Actions[i], c.columns[i]) << c.id << " " << i;
  }
}

TEST(FrameworkTable, KeepsTheOperatorsTextsByteForByte) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0x80000005, "An internal Vela error occurred."},
      {0x4000001A,
       "The Connector Framework jettisoned message <%1> because the TID or the transaction was "
       "invalid."},
      {0x80000053, "The Framework Shell cannot update status for TID"},
      {0x0000004F, "%1 inserted %2 messages and diverted %3 messages."},
  };
  for (auto [id, text] : cases) {
    const yixXcptDesc* desc = nullptr;
    ASSERT_EQ(yixFindXcptDesc(id, &desc), 1);
    EXPECT_STREQ(desc->Text, text);
  }
}

TEST(FindXcptDesc, MissesLeaveThePointerAsItWas) {
  const yixXcptDesc custom[] = {
      {0xA0000101, {1, 2, 3, 4, 5}, "plug-in %1"},
      {YIX_END_OF_TABLE, {YIX_END_OF_TABLE}, "end"},
  };
  const yixXcptDesc* desc = custom;
  EXPECT_EQ(yixFindXcptDesc(0x80000059, &desc), 0);
  EXPECT_EQ(desc, custom);
  EXPECT_EQ(yixFindXcptDesc(0xA0000102, &desc), 0);
  EXPECT_EQ(desc, custom);
  EXPECT_EQ(yixFindXcptDesc(0xA0000101, &desc), 1);
  EXPECT_EQ(desc, &custom[0]);
  const yixXcptDesc* none = nullptr;
  EXPECT_EQ(yixFindXcptDesc(0xA0000101, &none), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(yixFindXcptDesc(0x80000005, nullptr), 0);
}

}  // namespace
