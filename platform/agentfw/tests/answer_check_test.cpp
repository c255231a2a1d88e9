/*
 * Checks the two guards between an agent's answer and the terminal: whether the answer is of the
 * kind asked for, and how much of its words is shown. Both tests run a table of inputs with the
 * exact result expected, where no value means the answer passes. No agent or network is involved.
 */
#include "view/answer_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using agentfw::view::AskedFor;
using agentfw::view::notAsked;

TEST(AnswerCheck, OnlyTheKindAskedForPasses) {
  // The type is compared without regard to case or parameters, and is judged before the body: an
  // HTML page is refused for its type, and valid JSON without a type is refused as well.
  const struct {
    AskedFor asked;
    const char* type;
    const char* body;
    std::optional<std::string> why;
  } cases[] = {
      {AskedFor::TableList, "application/json", R"({"tables":[]})", std::nullopt},
      {AskedFor::TableList, "Application/JSON; charset=utf-8", R"( {"x":1,"tables":[]} )",
       std::nullopt},
      {AskedFor::TableList, "text/html", "<html>502 Bad Gateway</html>",
       "its Content-Type is text/html"},
      {AskedFor::TableList, "", R"({"tables":[]})", "it names no Content-Type"},
      {AskedFor::TableList, "application/json", "<html></html>", "it is not whole JSON"},
      {AskedFor::TableList, "application/json", R"({"tables":[{"name":"A.B")",
       "it is not whole JSON"},
      {AskedFor::TableList, "application/json", "[1]", "it is not a JSON object"},
      {AskedFor::TableList, "application/json", R"({"error":"refused"})",
       "it holds no \"tables\" list"},
      {AskedFor::TableList, "application/json", R"({"tables":"none"})",
       "it holds no \"tables\" list"},
      {AskedFor::Command, "application/json", R"({"result":0})", std::nullopt},
      {AskedFor::Command, "text/plain", "done", "its Content-Type is text/plain"},
      {AskedFor::Text, "text/plain; charset=utf-8", "node\nalpha\n", std::nullopt},
      {AskedFor::Text, "application/json", R"({"rows":[]})",
       "its Content-Type is application/json"},
      // A header's controls are not echoed to the terminal.
      {AskedFor::Text, "text/\x1b[2Jhtml", "", "its Content-Type is text/[2Jhtml"},
  };
  // The input is printed on a mismatch, as the loop gives no other hint of which case failed.
  for (const auto& c : cases)
    EXPECT_EQ(notAsked(c.asked, c.type, c.body), c.why) << c.type << " " << c.body;
}

TEST(AnswerCheck, WordsAreShownBoundedWholeCharactersAndWithoutControls) {
  using agentfw::view::kMaxShownWords;
  using agentfw::view::shownWords;
  // Exactly at the bound, so it must come out unchanged; one byte more brings the note with the
  // count left out.
  const std::string full(kMaxShownWords, 'w');
  // A two-byte character across the bound is left out whole.
  const std::string split = std::string(kMaxShownWords - 1, 'w') + "\xc3\xa9tail";
  // Line feeds and tabs stay, other controls go: from an escape sequence only its printable rest
  // "[2J" is left. In the split case the bound would fall inside the two-byte character, so one
  // byte less than the bound is shown and 6 are counted as left out, 2 for the character and 4 for
  // "tail".
  const struct {
    std::string words;
    std::string shown;
  } cases[] = {
      {"done", "done"},
      {"", ""},
      {"two\nlines\tand a tab", "two\nlines\tand a tab"},
      {"\x1b[2Jcleared\r\x7f\x07", "[2Jcleared"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {full, full},
      {full + "x", full + " ... (1 more bytes)"},
      {std::string(1 << 20, 'w'),
       full + " ... (" + std::to_string((1 << 20) - kMaxShownWords) + " more bytes)"},
      {split, std::string(kMaxShownWords - 1, 'w') + " ... (6 more bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownWords(c.words), c.shown) << c.words.substr(0, 40);
}

}  // namespace
