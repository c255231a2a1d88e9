// The words of the two languages: keywords, word operators and reserved
// words.
#include <string_view>

#include "scanner/map_scanner.h"

namespace {
struct WordEntry {
  std::u16string_view word;
  int kind;
};

constexpr WordEntry kCurrentKeywords[] = {
    {u"global", ZEMMP_TOK_GLOBAL},  {u"local", ZEMMP_TOK_LOCAL},    {u"if", ZEMMP_TOK_IF},
    {u"#source", ZEMMP_TOK_SOURCE}, {u"#target", ZEMMP_TOK_TARGET}, {u"NOTHING", ZEMMP_TOK_NOTHING},
    {u"null", ZEMMP_TOK_NOTHING},   {u"true", ZEMMP_TOK_TRUE},      {u"false", ZEMMP_TOK_FALSE},
};
constexpr WordEntry kCompatKeywords[] = {
    {u"#source", ZEMMP_TOK_SOURCE},
    {u"#target", ZEMMP_TOK_TARGET},
    {u"NOTHING", ZEMMP_TOK_NOTHING},
};
// Matched in any letter case.
constexpr WordEntry kWordOperators[] = {
    {u"lt", '<'},
    {u"le", ZEMMP_TOK_LE},
    {u"gt", '>'},
    {u"ge", ZEMMP_TOK_GE},
    {u"eq", ZEMMP_TOK_EQ},
    {u"ne", ZEMMP_TOK_NE},
    {u"and", ZEMMP_TOK_AND},
    {u"or", ZEMMP_TOK_OR},
    {u"not", '!'},
};
constexpr WordEntry kCompatBooleans[] = {{u"true", ZEMMP_TOK_TRUE}, {u"false", ZEMMP_TOK_FALSE}};
constexpr std::u16string_view kReserved[] = {u"break", u"continue", u"for",  u"while",
                                             u"else",  u"switch",   u"case", u"default"};

char16_t lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit; }

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <size_t N>
bool find(const WordEntry (&table)[N], std::u16string_view word, bool anyCase, int& kind) {
  for (const WordEntry& entry : table) {
    if (anyCase ? equalsIgnoringCase(entry.word, word) : entry.word == word) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}
}  // namespace

ZemMpScanner::Word expr_scan::classifyWord(const char16_t* word, int32_t length, int& kind) const {
  const std::u16string_view text(word, static_cast<size_t>(length));
  if (find(kCurrentKeywords, text, false, kind) || find(kWordOperators, text, true, kind)) {
    return Word::Token;
  }
  for (std::u16string_view reserved : kReserved) {
    if (reserved == text) return Word::Reserved;
  }
  return Word::Identifier;
}

ZemMpScanner::Word expr31_scan::classifyWord(const char16_t* word, int32_t length,
                                             int& kind) const {
  const std::u16string_view text(word, static_cast<size_t>(length));
  if (find(kCompatKeywords, text, false, kind) || find(kCompatBooleans, text, true, kind) ||
      find(kWordOperators, text, true, kind)) {
    return Word::Token;
  }
  return Word::Identifier;
}
