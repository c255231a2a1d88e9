/*
 * Feeds the first bytes of a connection to judgeFirstLine and checks the verdict: a request,
 * garbage, or undecided while more bytes could still settle it.
 */
#include "httpdoor/first_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using httpdoor::FirstLine;
using httpdoor::judgeFirstLine;
using httpdoor::kFirstLineLook;

// Leading line breaks are skipped but count towards kFirstLineLook: that many '\n' are Garbage, as
// are that many 'G', while one 'G' fewer is still Undecided.
TEST(FirstLine, AMethodAndASpaceBeginARequestAndAnythingElseIsNone) {
  const struct {
    // The row with a NUL inside passes its length; built from the bare literal, the string would
    // stop at "GE" and be Undecided.
    std::string bytes;
    FirstLine judged;
  } cases[] = {
      {"GET /tables HTTP/1.1\r\n", FirstLine::Request},
      {"GET ", FirstLine::Request},
      {"\r\n\r\nPOST /commands HTTP/1.1\r\n", FirstLine::Request},
      {"M-SEARCH * HTTP/1.1\r\n", FirstLine::Request},
      {"hello world\r\n", FirstLine::Request},  // the listener answers the rest
      {"", FirstLine::Undecided},
      {"GE", FirstLine::Undecided},
      {"\r\n", FirstLine::Undecided},
      {std::string(kFirstLineLook - 1, 'G'), FirstLine::Undecided},
      {std::string(kFirstLineLook, 'G'), FirstLine::Garbage},
      {std::string(kFirstLineLook, '\n'), FirstLine::Garbage},
      {std::string(kFirstLineLook, 'G') + " /", FirstLine::Garbage},
      {"GARBAGE\r\n", FirstLine::Garbage},
      {"GET\n", FirstLine::Garbage},
      {" GET / HTTP/1.1\r\n", FirstLine::Garbage},
      {"GET\t/ HTTP/1.1\r\n", FirstLine::Garbage},
      {"G\xc3\xa9T / HTTP/1.1\r\n", FirstLine::Garbage},
      {std::string("GE\0T / HTTP/1.1\r\n", 16), FirstLine::Garbage},
      {"\x16\x03\x01\x02\x00", FirstLine::Garbage},
  };
  for (const auto& c : cases) EXPECT_EQ(judgeFirstLine(c.bytes), c.judged) << c.bytes.substr(0, 40);
}

}  // namespace
