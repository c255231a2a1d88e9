/*
 * Drives VobTraceStream through its destinations (trace block, dump, string and callbacks) and
 * compares the pieces that arrive. The fixture makes collect the sink of the trace service, so
 * traced text passes the stream's buffer and the service before it lands in the shared vector
 * lines. A flush ends each message, and a test that sends several clears lines between its checks
 * where needed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

namespace {

std::vector<std::string> lines;
void collect(const char* line, void*) {
  std::string text(line);
  // The service heads each line with time, ids and place; keep the text.
  const size_t mark = text.find("traceTarget: ");
  // The marker is 13 characters long, so the kept text starts right behind it.
  lines.push_back(mark == std::string::npos ? text : text.substr(mark + 13));
}

class TraceStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lines.clear();
    RAS1_SetSink(collect, nullptr);
  }
  void TearDown() override { RAS1_SetSink(nullptr, nullptr); }
};

// collect searches for this function's name, so a new name needs a new marker and length there.
RAS1_EPB& traceTarget() {
  RAS1_DEFINE_FUNCTION(block);
  return block;
}

TEST_F(TraceStreamTest, PiecesOfSeventyTwo) {
  VobTraceStream ts;
  // 71 characters wait for the flush. The 72nd goes out at once, which leaves that flush nothing
  // to print, and 100 characters split into 72 and 28.
  ts.getOs(&traceTarget(), 1) << std::string(71, 'a') << std::flush;
  ts.getOs(&traceTarget(), 2) << std::string(72, 'b') << std::flush;
  ts.getOs(&traceTarget(), 3) << std::string(100, 'c') << std::flush;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(71, 'a'));
  EXPECT_EQ(lines[1], std::string(72, 'b'));
  EXPECT_EQ(lines[2], std::string(72, 'c'));
  EXPECT_EQ(lines[3], "+ " + std::string(28, 'c'));
}

TEST_F(TraceStreamTest, DumpsAndDroppedText) {
  VobTraceStream ts;
  const char data[] = "xy";
  ts.getOs(&traceTarget(), 1, data, 2) << std::flush;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], " (2 bytes)");
  lines.clear();
  ts.getOs(&traceTarget(), 1, nullptr, 7) << "text" << std::flush;
  EXPECT_EQ(lines, std::vector<std::string>{"text - ptr(NULL), size(7)"});
  lines.clear();
  // Asking for the stream again resets the buffer, so text that was not flushed is lost.
  ts.getOs(&traceTarget(), 1) << "dropped";
  ts.getOs(&traceTarget(), 2) << "kept" << std::flush;
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

std::vector<std::pair<std::string, bool>> callbackLines;
void lineCallback(const char* text, bool continued) { callbackLines.emplace_back(text, continued); }
std::string dumped;
void dumpCallback(const void* data, unsigned size, const char* text, bool) {
  dumped = std::string(static_cast<const char*>(data), size) + "|" + text;
}

TEST_F(TraceStreamTest, StringsCallbacksAndNulls) {
  VobTraceStream ts;
  std::string target;
  const char* nothing = nullptr;
  ts.getOs(target) << "a" << nothing << 5 << std::flush;
  EXPECT_EQ(target, "aNULL5");
  EXPECT_STREQ(vobTraceStr(nothing), "{NULL}");
  EXPECT_EQ(vobTraceStr(static_cast<const char16_t*>(nullptr)), "{NULL}");
  EXPECT_EQ(vobTraceStr(u""), "");
  callbackLines.clear();
  // 80 characters arrive as 72 and 8, the second piece flagged as continued.
  ts.getOs(lineCallback) << std::string(80, 'z') << std::flush;
  ASSERT_EQ(callbackLines.size(), 2u);
  EXPECT_FALSE(callbackLines[0].second);
  EXPECT_TRUE(callbackLines[1].second);
  ts.getOs(dumpCallback, lineCallback, "dd", 2) << "last" << std::flush;
  EXPECT_EQ(dumped, "dd|last");
}

}  // namespace
