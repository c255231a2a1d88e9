#include "theme_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pyl/pyl_records.h"

namespace hozspipe {
namespace {

PYLETETAG request(uint32_t call, const char* tag, uint32_t branch, uint32_t flags = 0) {
  PYLETETAG r{};
  r.Version = 1;
  r.Flags = flags;
  r.CallType = call;
  std::strncpy(r.Tag, tag, sizeof r.Tag - 1);
  r.TagValue = branch;
  return r;
}

// One call after the other on one table: the tag and branch each gives.
struct Step {
  uint32_t call;
  const char* tag;  // the request's tag
  int branch;       // -1: the branch the previous step gave
  uint32_t flags;
  const char* expected;
  uint32_t expectedBranch;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST(ThemeTags, TagsFollowTheConversation) {
  const Case cases[] = {
      {"a client's requests count up",
       {{PYLCALLTYPE_PUTREQUEST, "", 0, 0, "1.0", 1},
        {PYLCALLTYPE_PUTREQUEST, "1.0", -1, 0, "2.0", 1}}},
      {"a received request adds a hop and the response a component",
       {{PYLCALLTYPE_GETREQUEST, "1.0", 0, 0, "1.1", 1},
        {PYLCALLTYPE_PUTRESPONSE, "1.1", -1, 0, "1.1.1.0", 1}}},
      {"a close adds CLOSETHEME",
       {{PYLCALLTYPE_GETREQUEST, "1.0", 0, 0, "1.1", 1},
        {PYLCALLTYPE_CLOSEHANDLE, "1.1", -1, 0, "1.1.CLOSETHEME.0", 1}}},
      {"a tag without a dot becomes 0", {{PYLCALLTYPE_GETREQUEST, "abc", 0, 0, "0", 1}}},
      {"a dot at the end becomes 0", {{PYLCALLTYPE_GETRESPONSE, "1.", 0, 0, "0", 1}}},
      {"the last number passes from one digit to two",
       {{PYLCALLTYPE_GETRESPONSE, "1.9", 0, 0, "1.10", 1},
        {PYLCALLTYPE_GETRESPONSE, "1.0", 0, 0, "1.1", 2}}},
      {"the last number counts on past 32 bits",
       {{PYLCALLTYPE_GETRESPONSE, "1.4294967295", 0, 0, "1.4294967296", 1}}},
      {"the last number is read as far as its digits go",
       {{PYLCALLTYPE_GETRESPONSE, "1.12x", 0, 0, "1.13", 1}}},
      {"a sign or a blank before the last number is read as the C library reads it",
       {{PYLCALLTYPE_GETRESPONSE, "1.+5", 0, 0, "1.6", 1},
        {PYLCALLTYPE_GETRESPONSE, "1. 7", 0, 0, "1.8", 2},
        {PYLCALLTYPE_GETRESPONSE, "1.-1", 0, 0, "1.0", 3}}},
      {"a last number past the widest word wraps to 0",
       {{PYLCALLTYPE_GETRESPONSE, "1.99999999999999999999999", 0, 0, "1.0", 1}}},
      {"a response's component follows the request's tag",
       {{PYLCALLTYPE_GETREQUEST, "7.0", 0, 0, "7.1", 1},
        {PYLCALLTYPE_PUTRESPONSE, "7.1", -1, 0, "7.1.1.0", 1},
        {PYLCALLTYPE_PUTRESPONSE, "7.1.1.0", -1, 0, "7.1.2.0", 1}}},
  };
  for (const Case& c : cases) {
    ThemeTable table;
    uint32_t branch = 0;
    for (const Step& s : c.steps) {
      PYLETETAG r = request(s.call, s.tag, s.branch < 0 ? branch : s.branch, s.flags);
      EXPECT_TRUE(table.SetTag(r)) << c.name;
      EXPECT_STREQ(r.Tag, s.expected) << c.name;
      EXPECT_EQ(r.TagValue, s.expectedBranch) << c.name;
      branch = r.TagValue;
    }
  }
}

TEST(ThemeTags, TheEleventhThemeGrowsTheTableToTwenty) {
  ThemeTable table;
  EXPECT_EQ(table.Slots(), 10u);
  for (uint32_t i = 0; i < 10; ++i) {
    PYLETETAG r = request(PYLCALLTYPE_PUTREQUEST, "", 0);
    table.SetTag(r);
    EXPECT_EQ(r.TagValue, i + 1);
  }
  EXPECT_EQ(table.Slots(), 10u);
  PYLETETAG eleventh = request(PYLCALLTYPE_PUTREQUEST, "", 0);
  table.SetTag(eleventh);
  EXPECT_EQ(table.Slots(), 20u);
  EXPECT_EQ(eleventh.TagValue, 11u);
}

TEST(ThemeTags, AClosedThemeFreesItsSlotWhichStartsAgainAtCountZero) {
  ThemeTable table;
  PYLETETAG first = request(PYLCALLTYPE_PUTREQUEST, "", 0);
  table.SetTag(first);
  PYLETETAG closing =
      request(PYLCALLTYPE_GETRESPONSE, first.Tag, first.TagValue, PYLETETAG_CLOSING);
  table.SetTag(closing);
  EXPECT_FALSE(table.Slot(0).inUse);
  // The freed slot goes to the end of the free list; a new theme takes
  // the next one, and the slot comes round again with count 0.
  for (uint32_t i = 0; i < 9; ++i) {
    PYLETETAG r = request(PYLCALLTYPE_PUTREQUEST, "", 0);
    table.SetTag(r);
  }
  PYLETETAG again = request(PYLCALLTYPE_PUTREQUEST, "", 0);
  table.SetTag(again);
  EXPECT_EQ(again.TagValue, 1u);
  EXPECT_STREQ(again.Tag, "1.0");
}

TEST(ThemeTags, ABranchThatNamesNoThemeIsRefused) {
  ThemeTable table;
  for (uint32_t branch : {5u, 11u, 0xFFFFFFFFu}) {
    PYLETETAG r = request(PYLCALLTYPE_GETREQUEST, "1.0", branch);
    EXPECT_FALSE(table.SetTag(r)) << branch;
    EXPECT_STREQ(r.Tag, "1.0");
    EXPECT_EQ(r.TagValue, branch);
  }
}

TEST(ThemeTags, ATagThatWouldPassTheFieldIsCut) {
  ThemeTable table;
  const std::string longTag = std::string(129, '7').append(".1");
  PYLETETAG r = request(PYLCALLTYPE_CLOSEHANDLE, longTag.c_str(), 0);
  table.SetTag(r);
  EXPECT_EQ(std::strlen(r.Tag), 132u);
}

// A tag field as the exit leaves it: the expected text (at most 132
// characters) and zeros behind it to the field's end, whatever the request
// held behind its own tag.
void expectField(const char* field, const std::string& expected, const char* name) {
  ASSERT_LE(expected.size(), sizeof(PYLETETAG::Tag) - 1) << name;
  EXPECT_EQ(std::string(field, expected.size()), expected) << name;
  for (size_t i = expected.size(); i < sizeof(PYLETETAG::Tag); ++i)
    ASSERT_EQ(field[i], 0) << name << ", byte " << i;
}

TEST(ThemeTags, EveryRoadCutsATagAtTheFieldAndZeroesTheRest) {
  const std::string sevens(200, '7');
  struct Cut {
    const char* name;
    std::string received;  // the request's tag; 133 characters leave no terminator
    uint32_t firstCall;    // takes the slot from the received tag
    uint32_t secondCall;   // 0: none
    std::string expected;  // before the cut to 132
  };
  const Cut cuts[] = {
      {"a close's literal is cut", sevens.substr(0, 120) + ".1", PYLCALLTYPE_CLOSEHANDLE, 0,
       sevens.substr(0, 120) + ".1.CLOSETHEME.0"},
      {"a hop that just fits", sevens.substr(0, 129) + ".9", PYLCALLTYPE_GETRESPONSE, 0,
       sevens.substr(0, 129) + ".10"},
      {"a hop's number is cut", sevens.substr(0, 129) + ".99", PYLCALLTYPE_GETRESPONSE, 0,
       sevens.substr(0, 129) + ".100"},
      {"a one-digit hop that just fits", sevens.substr(0, 130) + ".1", PYLCALLTYPE_GETRESPONSE, 0,
       sevens.substr(0, 130) + ".2"},
      {"a one-digit hop is cut", sevens.substr(0, 131) + ".1", PYLCALLTYPE_GETRESPONSE, 0,
       sevens.substr(0, 131) + ".2"},
      {"a response's component on a long request tag", sevens.substr(0, 127) + ".5",
       PYLCALLTYPE_GETREQUEST, PYLCALLTYPE_PUTRESPONSE, sevens.substr(0, 127) + ".6.1.0"},
      {"a field without a terminator", sevens.substr(0, 133), PYLCALLTYPE_CLOSEHANDLE, 0,
       sevens.substr(0, 133)},
  };
  for (const Cut& c : cuts) {
    ThemeTable table;
    PYLETETAG r = request(c.firstCall, "", 0);
    std::memset(r.Tag, 'G', sizeof r.Tag);
    std::memcpy(r.Tag, c.received.data(), std::min(c.received.size(), sizeof r.Tag));
    if (c.received.size() < sizeof r.Tag) r.Tag[c.received.size()] = 0;
    ASSERT_TRUE(table.SetTag(r)) << c.name;
    if (c.secondCall) {
      r.CallType = c.secondCall;
      std::memset(r.Tag, 'G', sizeof r.Tag);
      r.Tag[0] = 0;
      ASSERT_TRUE(table.SetTag(r)) << c.name;
    }
    expectField(r.Tag, c.expected.substr(0, sizeof r.Tag - 1), c.name);
  }
}

}  // namespace
}  // namespace hozspipe
