/*
 * Feeds header blocks, whole and cut short, to judgeHeaderLines and checks the verdict. The rows
 * show that a line's value is judged once its line break has arrived, that the blank line ends the
 * judging, and that a header longer than kFirstLineLook gets a verdict of its own.
 */
#include "httpdoor/header_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "httpdoor/first_line.h"

namespace {

using httpdoor::HeaderLines;
using httpdoor::judgeHeaderLines;
using httpdoor::kFirstLineLook;

// A length must be digits alone once spaces and tabs around it are dropped: "\t 0 " is Sound,
// while "+5", "5, 5" and an empty value are BadLength. Transfer-Encoding takes only chunked, in
// either letter case. Names are compared whole, so "Content-Lengths: abc" is an ordinary field.
TEST(HeaderLines, FoldedLinesAndLengthsThatAreNoNumberAreFaults) {
  const std::string line = "POST /commands HTTP/1.1\r\n";
  const struct {
    // A bare "\n" ends a line just as "\r\n" does. A "\r" before anything else is a BadCharacter,
    // but only once its line is complete, so "Host: x\ry" stays Undecided.
    std::string bytes;
    // A request line that alone outgrows the look gives LongRequestLine, a long field TooLong.
    // TooLong also wins over a fold or a bad length lying beyond the look.
    HeaderLines judged;
  } cases[] = {
      {line + "Host: x\r\n\r\n", HeaderLines::Sound},
      {"\r\n" + line + "Host: x\r\n\r\n", HeaderLines::Sound},
      {"GET / HTTP/1.0\n\n", HeaderLines::Sound},
      {line + "Content-Length: 12\r\n\r\n", HeaderLines::Sound},
      {line + "content-length:\t 0 \r\n\r\n", HeaderLines::Sound},
      {line + "Content-Lengths: abc\r\n\r\n", HeaderLines::Sound},
      {line + "X-Note: a\tb\r\n\r\n", HeaderLines::Sound},
      {line + "Host: x\r\n\r\n \r\n", HeaderLines::Sound},  // the body's, not the header's
      {line + "Host: x\r\n", HeaderLines::Undecided},
      {line + "Host: x\r\n ", HeaderLines::Undecided},
      {line + "Content-Length: 12a", HeaderLines::Undecided},
      {line, HeaderLines::Undecided},
      {"GET / HTTP/1.1", HeaderLines::Undecided},
      {line + "X-A: 1\r\n 2\r\n\r\n", HeaderLines::Folded},
      {line + "Host: x\r\n\ty\r\n", HeaderLines::Folded},
      {line + " Host: x\r\n\r\n", HeaderLines::Folded},
      {line + "Content-Length: 12abc\r\n\r\n", HeaderLines::BadLength},
      {line + "Content-Length: -5\r\n\r\n", HeaderLines::BadLength},
      {line + "Content-Length: 5, 5\r\n\r\n", HeaderLines::BadLength},
      {line + "Content-Length: \r\n\r\n", HeaderLines::BadLength},
      {line + "CONTENT-LENGTH: +5\n", HeaderLines::BadLength},
      {line + "Transfer-Encoding: chunked\r\n\r\n", HeaderLines::Sound},
      {line + "transfer-encoding:\tCHUNKED \r\n\r\n", HeaderLines::Sound},
      {line + "Transfer-Encoding: gzip, chunked\r\n\r\n", HeaderLines::OtherCoding},
      {line + "Transfer-Encoding: identity\r\n", HeaderLines::OtherCoding},
      {line + "Transfer-Encoding: \r\n\r\n", HeaderLines::OtherCoding},
      {line + "Transfer-Encodings: gzip\r\n\r\n", HeaderLines::Sound},
      {line + "Host: x\rX-Smuggled: y\r\n\r\n", HeaderLines::BadCharacter},
      {line + "Host: x" + std::string(1, '\0') + "y\r\n\r\n", HeaderLines::BadCharacter},
      {"GET /a\rb HTTP/1.1\r\nHost: x\r\n\r\n", HeaderLines::BadCharacter},
      {line + "Host: x\r\r\n\r\n", HeaderLines::BadCharacter},
      {line + "Host: x\ry", HeaderLines::Undecided},
      // A fault past the look would go unjudged: such a header is refused.
      {line + "X-Long: " + std::string(kFirstLineLook, 'a'), HeaderLines::TooLong},
      {line + "X-Long: " + std::string(kFirstLineLook, 'a') + "\r\n 2\r\n\r\n",
       HeaderLines::TooLong},
      {line + std::string(kFirstLineLook, 'X') + "Content-Length: 12abc\r\n\r\n",
       HeaderLines::TooLong},
      {"GET /" + std::string(kFirstLineLook, 'a') + " HTTP/1.1\r\n\r\n",
       HeaderLines::LongRequestLine},
  };
  for (const auto& c : cases)
    EXPECT_EQ(judgeHeaderLines(c.bytes), c.judged) << c.bytes.substr(0, 60);
}

}  // namespace
