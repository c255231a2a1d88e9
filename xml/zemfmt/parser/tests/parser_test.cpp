// The parser's position dumps and read descriptions.
#include "zemfmt/parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "zemutil/data_buffer.h"

namespace {

// Checks how the parser shows a stretch of its input as text: position line, excerpt, and a marker
// line under the range. Dump bundles a parser with the bytes, buffer and log it works on, declared
// in that order because members are initialised in declaration order and the later ones use the
// earlier. The tests build one, ask for a dump and compare it with the text that dumped assembles.
struct Dump {
  explicit Dump(const std::string& text) : bytes(text), buffer(bytes.data(), bytes.size()) {
    parser.getReader();
  }
  std::string bytes;
  ZemDataBuffer buffer;
  std::ostringstream log;
  ZemParser parser{buffer, &log, VobFastHeapRef(), VobFastHeapRef()};
};

// Twenty characters, each the digit of its own offset up to 15, so an excerpt shows where it was
// cut: "A" stands at 10.
const char* const kAlphabet = "0123456789ABCDEFGHIJ";

// The dump: the header and excerpt up to the marked range, the marked
// range and what follows, and the marker line under the range.
std::string dumped(const std::string& before, const std::string& marked, const std::string& after) {
  // The marker is indented by the length of before, and an empty range still gets one "~".
  return before + marked + after + "\"\n" + std::string(before.size(), ' ') +
         std::string(marked.empty() ? 1 : marked.size(), '~');
}

TEST(ParserDumpTest, RangesAroundThePosition) {
  struct Case {
    uint32_t start;
    uint32_t end;
    const char* before;
    const char* marked;
    const char* after;
  };
  // Up to five characters surround the range, with dots only where input is cut off: from 3, "012"
  // is all there is. The 20-byte range keeps nine characters at each end.
  const Case cases[] = {
      {10, 14, "Position: 10 (0xA), length: 4, data: \"...56789", "ABCD", "EFGHI..."},
      {3, 5, "Position: 3 (0x3), length: 2, data: \"012", "34", "56789..."},
      {16, 18, "Position: 16 (0x10), length: 2, data: \"...BCDEF", "GH", "IJ"},
      {7, 7, "Position: 7 (0x7), length: 0, data: \"...23456", "", "789AB..."},
      {0, 20, "Position: 0 (0x0), length: 20, data: \"", "012345678...BCDEFGHIJ", ""},
  };
  for (const Case& c : cases) {
    Dump dump(kAlphabet);
    EXPECT_EQ(dump.parser.dumpPosition(c.start, c.end), dumped(c.before, c.marked, c.after));
  }
}

TEST(ParserDumpTest, LongRangesAreCutInTheMiddle) {
  // The doubled alphabet starts and ends like the single one, so 40 bytes give the same shortened
  // excerpt as 20.
  Dump dump(std::string(kAlphabet) + kAlphabet);
  const std::string text = dump.parser.dumpPosition(0, 40);
  EXPECT_NE(text.find("data: \"012345678...BCDEFGHIJ\""), std::string::npos) << text;
}

TEST(ParserDumpTest, BytesArePrintable) {
  EXPECT_EQ(zemEscapeByte('\t'), "\\t");
  EXPECT_EQ(zemEscapeByte(0x80), "\\x80");
  EXPECT_EQ(zemEscapeByte(0x00), "\\x00");
  EXPECT_EQ(zemEscapeByte('~'), "~");
  EXPECT_EQ(zemEscapeByte(0x7F), "\\x7F");
  EXPECT_EQ(zemFormatExcerpt("\r\n\a", 3, 20), "\\r\\n\\a");
}

TEST(ParserDumpTest, OffsetsBeyondTheInputAreNotRead) {
  Dump dump("ABC");
  // Both offsets are held to the input's 3 bytes: 2 to 900 becomes 2 to 3, and 900 to 901 an empty
  // range at 3.
  EXPECT_EQ(dump.parser.dumpPosition(2, 900),
            dumped("Position: 2 (0x2), length: 1, data: \"AB", "C", ""));
  EXPECT_EQ(dump.parser.dumpPosition(900, 901),
            dumped("Position: 3 (0x3), length: 0, data: \"ABC", "", ""));
}

TEST(ParserDumpTest, DescribeReadDumpsTheLastBytes) {
  Dump dump(kAlphabet);
  // The length counts back from the position, so 2 at position 12 marks 10 to 12.
  dump.parser.getReader().setPosition(12);
  const std::string path = "         Action Path: ''\n";
  EXPECT_EQ(
      dump.parser.describeRead(2),
      path + dumped("         Position: 10 (0xA), length: 2, data: \"...56789", "AB", "CDEFG..."));
  // Neither 13, more than the 12 bytes before the position, nor -1 can be counted back; both give
  // an empty range at 12.
  for (int32_t length : {13, -1}) {
    const std::string text = dump.parser.describeRead(length);
    EXPECT_NE(text.find("Position: 12 (0xC), length: 0"), std::string::npos) << text;
  }
  EXPECT_EQ(dump.parser.getLogIndent(), 0);
}

TEST(ParserDumpTest, LogPositionWritesALineBreakAndTheDump) {
  Dump dump("AB");
  dump.parser.logPosition(0, 1);
  // The line break comes before the dump, and none follows it.
  EXPECT_EQ(dump.log.str(), "\n" + dumped("Position: 0 (0x0), length: 1, data: \"", "A", "B"));
}

}  // namespace
