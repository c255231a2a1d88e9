#include "wub_escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WubEscapedText, StrayBytesBecomeHexEscapes) {
  const struct {
    std::string text;
    bool keepUtf8;
    const char* escaped;
    bool oneLine = false;
  } cases[] = {
      {"plain name.txt", true, "plain name.txt"},
      {"tab\tline\nreturn\r", true, "tab\tline\nreturn\r"},
      {"tab\tline\nreturn\r", true, "tab\tline\\x0Areturn\\x0D", true},
      {"caf\xC3\xA9\n\xE9", true, "caf\xC3\xA9\\x0A\\xE9", true},
      {"caf\xC3\xA9.txt", true, "caf\xC3\xA9.txt"},
      {"caf\xC3\xA9.txt", false, "caf\\xC3\\xA9.txt"},
      {"\xE9t\xE9.bin", true, "\\xE9t\\xE9.bin"},
      {"\xE9t\xE9.bin", false, "\\xE9t\\xE9.bin"},
      {"bell\x07", true, "bell\\x07"},
      {std::string("nul\0end", 7), true, "nul\\x00end"},
      {"del\x7F", true, "del\\x7F"},
      // Overlong, surrogate, past U+10FFFF, cut short, a lone continuation.
      {"\xC0\xAF", true, "\\xC0\\xAF"},
      {"\xE0\x80\xAF", true, "\\xE0\\x80\\xAF"},
      {"\xED\xA0\x80", true, "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", true, "\\xF4\\x90\\x80\\x80"},
      {"end\xE2\x82", true, "end\\xE2\\x82"},
      {"\x80x", true, "\\x80x"},
      // The largest forms of three and four bytes stay.
      {"\xEF\xBF\xBD\xF4\x8F\xBF\xBF", true, "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
      {"", true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WUB_EscapedText(c.text, c.keepUtf8, c.oneLine), c.escaped) << c.text;
}

}  // namespace
