/*
 * Checks how sampled rows become JSON, aligned text and metrics, together with the helpers for
 * escaping, time stamps, platform names, display width, flat JSON and bearer tokens. The helpers
 * are tested with plain tables of cases. The views need a live request: the fixture sets rows,
 * opens TST.SVRSTATUS, samples it and looks up its columns, and the view functions then read the
 * rows from the request's table. A test that sets other rows must sample again before they show.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/utsname.h>

#include "agentfw/test_driver.h"
#include "http/bearer_token.h"
#include "http/display_width.h"
#include "http/flat_json.h"
#include "http/platform_text.h"
#include "http/row_views.h"
#include "http/stamp_text.h"
#include "report_request.h"
#include "test_tables.h"

namespace {

using namespace agentfw_test;

TEST(JsonEscape, EscapesQuotesControlsAndStrayBytes) {
  struct Case {
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // \x80 directly before cd would be read as one escape.
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "plain"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"tab\there\n", "tab\\u0009here\\u000a"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"M\xfcller", "M\xc3\xbcller"},
      {"\xe2\x82", "\xc3\xa2\xc2\x82"},
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
      // Bytes that never lead a sequence are Latin-1 too.
      {"ab\xf8\x80\x80"
       "cd",
       "ab\xc3\xb8\xc2\x80\xc2\x80"
       "cd"},
      {"\xff\xbf\xbf", "\xc3\xbf\xc2\xbf\xc2\xbf"},
      {"\xf5\x80\x80\x80", "\xc3\xb5\xc2\x80\xc2\x80\xc2\x80"},
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(agentfw::jsonEscape(c.text), c.expected) << c.text;
}

// The digits are a century digit, year, month, day, time and milliseconds. In 1261231154207123 the
// 1 stands for 20xx, then come 26, 12, 31, 15:42:07 and 123; a leading 0 gives 19xx. The date must
// exist: 29 February passes for 2024 and fails for 2025.
TEST(StampText, RealStampsBecomeIsoAndAnythingElseStays) {
  const struct {
    const char* stamp;
    const char* iso;  // null: not a stamp
  } cases[] = {
      {"1261231154207123", "2026-12-31T15:42:07.123Z"},
      {"0700101000000000", "1970-01-01T00:00:00.000Z"},
      {"1240229235959999", "2024-02-29T23:59:59.999Z"},
      {"1250229000000000", nullptr},  // no 29 February in 2025
      {"1261301000000000", nullptr},  // month 13
      {"1261200000000000", nullptr},  // day 0
      {"1261231240000000", nullptr},  // hour 24
      {"1261231236000000", nullptr},  // minute 60
      {"126123115420712", nullptr},   // 15 characters
      {"12612311542071234", nullptr},
      {"12612311542O7123", nullptr},  // a letter
      {"                ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto iso = agentfw::isoFromStamp(c.stamp);
    if (c.iso) {
      ASSERT_TRUE(iso) << c.stamp;
      EXPECT_EQ(*iso, c.iso);
    } else {
      EXPECT_FALSE(iso) << c.stamp << " gave " << iso.value_or("");
    }
  }
}

TEST(PlatformText, OnlyTheCorePlatformInASubsystemColumnBecomesTheRunningSystem) {
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  // The expected text comes from uname at run time, so the test does not depend on the host it
  // runs on.
  const std::string running = std::string(system.sysname) + " " + system.machine;
  // The column name matches in either case. An empty result becomes an empty string, which fails
  // the comparison instead of being dereferenced.
  EXPECT_EQ(agentfw::runningPlatformFor("subsystem", "Windows NT").value_or(""), running);
  EXPECT_EQ(agentfw::runningPlatformFor("SUBSYSTEM", "Windows NT").value_or(""), running);
  EXPECT_FALSE(agentfw::runningPlatformFor("subsystem", "CICSA"));
  // The value must match exactly; one trailing blank is enough to leave it alone.
  EXPECT_FALSE(agentfw::runningPlatformFor("subsystem", "Windows NT "));
  EXPECT_FALSE(agentfw::runningPlatformFor("node", "Windows NT"));
}

TEST(FlatJson, ReadsFlatObjectsAndRefusesTheRest) {
  const auto members =
      agentfw::parseFlatJson(R"( {"command":"UQ -start \"x\" \u00e9","row":-3,"b":true} )");
  ASSERT_TRUE(members);
  EXPECT_EQ(members->at("command").text, "UQ -start \"x\" \xc3\xa9");
  EXPECT_EQ(members->at("row").number, -3);
  // A boolean has no type of its own here: true reads as the number 1.
  EXPECT_EQ(members->at("b").number, 1);
  EXPECT_TRUE(agentfw::parseFlatJson("{}"));
  // A pair of surrogates is one character; a lone one stands as '?'.
  const struct {
    // The pair d83d de00 joins to 10000 + (3d shifted left by 10) + 200 = 1f600 in hex, which is
    // f0 9f 98 80 in UTF-8. After a lone surrogate, the text that follows is kept: "?x".
    const char* json;
    const char* text;
  } escapes[] = {{R"({"t":"\ud83d\ude00"})", "\xf0\x9f\x98\x80"},
                 {R"({"t":"\ud83dx"})", "?x"},
                 {R"({"t":"\ude00\u0009\\"})", "?\t\\"}};
  for (const auto& e : escapes) {
    const auto parsed = agentfw::parseFlatJson(e.json);
    ASSERT_TRUE(parsed) << e.json;
    EXPECT_EQ(parsed->at("t").text, e.text) << e.json;
  }
  // Refused are nested values, a trailing comma, an open string, text after the object, fractions,
  // a 16-digit number, unknown or short escapes and a bare key.
  for (const char* bad :
       {"", "[]", "{\"a\":{}}", "{\"a\":1,}", "{\"a\":\"x}", "{\"a\":1} x", "{\"a\":1.5}",
        "{\"a\":1234567890123456}", "{\"a\":\"\\q\"}", "{\"a\":\"\\u12\"}", "{a:1}"})
    EXPECT_FALSE(agentfw::parseFlatJson(bad)) << bad;
  std::string many = "{";
  // Builds k0 to k32, with a comma before each but the first. The object is well formed, so its 33
  // members are the reason for the refusal.
  for (int i = 0; i < 33; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
  EXPECT_FALSE(agentfw::parseFlatJson(many + "}"));
}

// The scheme matches in any case and may be followed by more than one blank, but the token must
// match to the last byte: a trailing blank or one changed letter fails.
TEST(BearerToken, MatchesOnlyTheExactTokenUnderTheSchemeInAnyCase) {
  for (const char* header : {"Bearer s3cret", "bearer s3cret", "BEARER s3cret", "Bearer  s3cret"})
    EXPECT_TRUE(agentfw::bearerMatches(header, "s3cret")) << header;
  for (const char* header : {"Bearer s3cres", "Bearer s3cret ", "Bearers3cret", "Basic s3cret",
                             "s3cret", "Bearer ", "Bearer", ""})
    EXPECT_FALSE(agentfw::bearerMatches(header, "s3cret")) << header;
}

class ViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    agentfw::resetFramework();
    registerTestTables();
    // The second row carries a quote and a negative number, so each view has to escape text and
    // print a sign.
    setRows("TST.SVRSTATUS", {statusRow("alpha", "UP", 3), statusRow("b\"x", "DOWN", -12)});
    request_ = agentfw::TestRequest::open(requestOn("TST.SVRSTATUS"));
    ASSERT_NE(request_, nullptr);
    ASSERT_TRUE(request_->sample());
    // The lookup needs the registration above; its result is dereferenced without a check.
    columns_ = *agentfw::tableColumns("TST.SVRSTATUS");
  }
  void TearDown() override {
    // The request and its table go while their manager is still registered; the reset comes after.
    request_.reset();
    agentfw::resetFramework();
  }
  std::unique_ptr<agentfw::TestRequest> request_;
  std::vector<agentfw::TableColumn> columns_;
};

TEST_F(ViewsTest, JsonRowsNameTheColumns) {
  // The blanks that pad text columns are dropped, the quote is escaped, and integers stand without
  // quotes.
  EXPECT_EQ(agentfw::rowsJson("TST.SVRSTATUS", columns_, request_->table()),
            R"({"table":"TST.SVRSTATUS","rows":[{"node":"alpha","status":"UP","active":3},)"
            R"({"node":"b\"x","status":"DOWN","active":-12}]})");
}

TEST_F(ViewsTest, TextRowsAreAligned) {
  // Each column is as wide as its longest cell or heading, with two blanks between columns. Text
  // is set left and numbers right, so 3 and -12 both end under the last letter of "active".
  EXPECT_EQ(agentfw::rowsText(columns_, request_->table()),
            "node   status  active\n"
            "alpha  UP           3\n"
            "b\"x    DOWN       -12\n");
}

// Wide and full-width characters count 2, combining marks and zero-width spaces 0, and a stray
// byte 1. So two three-byte characters take 4 columns, not 6.
TEST(DisplayWidth, CountsTerminalColumnsNotBytes) {
  const struct {
    const char* text;
    size_t width;
  } cases[] = {
      {"", 0},
      {"alpha", 5},
      {"Z\xc3\xbcrich", 6},             // one two-byte letter
      {"e\xcc\x81t\xc3\xa9", 3},        // e and a combining acute, then t and é
      {"\xe6\x9d\xb1\xe4\xba\xac", 4},  // two wide characters
      {"\xef\xbc\xa1", 2},              // a full-width letter
      {"a\xe2\x80\x8b"
       "b",
       2},                      // a zero-width space between
      {"\xf0\x9f\x98\x80", 2},  // an emoji
      {"\xff\xfe", 2},          // stray bytes, one each
  };
  for (const auto& c : cases) EXPECT_EQ(agentfw::displayWidth(c.text), c.width) << c.text;
}

// Names outside ASCII keep the columns after them in line: the pad follows
// the characters shown, not their bytes.
TEST_F(ViewsTest, TextRowsStayAlignedWithLettersOutsideAscii) {
  setRows("TST.SVRSTATUS",
          {statusRow("Z\xc3\xbcrich", "UP", 1), statusRow("M\xfcller", "UP", 2),
           statusRow("\xe6\x9d\xb1\xe4\xba\xac", "DOWN", 30), statusRow("plain", "UP", 4)});
  auto request = agentfw::TestRequest::open(requestOn("TST.SVRSTATUS"));
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(request->sample());
  // The first name has seven bytes but six columns and sets the width. The two wide characters
  // take 4 columns, so they get 2 blanks of padding plus the 2 between columns. The stray byte fc
  // is written as c3 bc.
  EXPECT_EQ(agentfw::rowsText(columns_, request->table()),
            "node    status  active\n"
            "Z\xc3\xbcrich  UP           1\n"
            "M\xc3\xbcller  UP           2\n"
            "\xe6\x9d\xb1\xe4\xba\xac    DOWN        30\n"
            "plain   UP           4\n");
}

// A 16-wide text column holding a stamp is shown in ISO 8601; the row's
// bytes and the metrics keep the stamp.
TEST_F(ViewsTest, StampsShowAsIsoInJsonAndText) {
  // The stamp has 16 characters and fills the node column exactly, with no padding.
  setRows("TST.SVRSTATUS", {statusRow("1261231154207123", "UP", 1)});
  auto request = agentfw::TestRequest::open(requestOn("TST.SVRSTATUS"));
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(request->sample());
  EXPECT_EQ(agentfw::rowsJson("TST.SVRSTATUS", columns_, request->table()),
            R"({"table":"TST.SVRSTATUS","rows":[{"node":"2026-12-31T15:42:07.123Z",)"
            R"("status":"UP","active":1}]})");
  // The width follows the converted text: the ISO form has 24 characters, so the heading is padded
  // to 24 as well.
  EXPECT_EQ(agentfw::rowsText(columns_, request->table()),
            "node                      status  active\n"
            "2026-12-31T15:42:07.123Z  UP           1\n");
  // The conversion happens in the views; the stored row is untouched.
  EXPECT_EQ(std::string(request->table().Data(0), 16), "1261231154207123");
}

TEST_F(ViewsTest, MetricsAreGaugesLabelledByTheIdentifyingColumns) {
  // The metric name is the table and column name in lower case with the dot turned into an
  // underscore. Only the integer column becomes a metric. The node labels it, the status text does
  // not appear, and a quote inside a label is escaped.
  EXPECT_EQ(agentfw::rowsMetrics("TST.SVRSTATUS", columns_, request_->table()),
            "# HELP tst_svrstatus_active Column active of TST.SVRSTATUS, one sample per row.\n"
            "# TYPE tst_svrstatus_active gauge\n"
            "tst_svrstatus_active{node=\"alpha\"} 3\n"
            "tst_svrstatus_active{node=\"b\\\"x\"} -12\n");
}

TEST_F(ViewsTest, MetricsLeaveTimeStampsOutAndTellRepeatedRowsApart) {
  // The same bytes read as a node and a time stamp: only the node labels.
  std::vector<agentfw::TableColumn> columns = {{"node", 0, 4, AVO_COLUMN_TEXT},
                                               {"intstime", 16, 8, AVO_COLUMN_TEXT},
                                               {"active", 24, 4, AVO_COLUMN_INTEGER}};
  setRows("TST.SVRSTATUS",
          {statusRow("same1", "T1", 1), statusRow("same2", "T2", 2), statusRow("othe", "T3", 3)});
  // The new sample replaces the two rows from SetUp, so three are left to show.
  ASSERT_TRUE(request_->sample());
  // The second "same" would repeat the first one's labels, so it gets row="2" as well. The third
  // row has a node of its own and needs no row label.
  EXPECT_EQ(agentfw::rowsMetrics("TST.SVRSTATUS", columns, request_->table()),
            "# HELP tst_svrstatus_active Column active of TST.SVRSTATUS, one sample per row.\n"
            "# TYPE tst_svrstatus_active gauge\n"
            "tst_svrstatus_active{node=\"same\"} 1\n"
            "tst_svrstatus_active{node=\"same\",row=\"2\"} 2\n"
            "tst_svrstatus_active{node=\"othe\"} 3\n");
}

}  // namespace
