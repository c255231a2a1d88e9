// The "C" locale's case folding, character classes and number texts, under
// the locales a host may have set.
#include <gtest/gtest.h>
#include <strings.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "oslayer/ascii_text.h"
#include "oslayer/c_locale.h"
#include "vela_test/user_locale.h"

namespace {

// The answers for one byte, kept as values so that those taken in one locale can be compared with
// those given in another.
struct ByteClasses {
  int lower, upper;
  bool alpha, alnum, digit, xdigit, space, print;
};

// Follows the locale in force, so it serves as the reference only while that is "C". The argument
// must lie in 0 to 255, as the cctype functions demand of anything but EOF.
ByteClasses libraryClasses(int c) {
  return {std::tolower(c),      std::toupper(c),       std::isalpha(c) != 0, std::isalnum(c) != 0,
          std::isdigit(c) != 0, std::isxdigit(c) != 0, std::isspace(c) != 0, std::isprint(c) != 0};
}

ByteClasses ourClasses(int c) {
  const auto b = static_cast<unsigned char>(c);
  return {osl::asciiLower(c),   osl::asciiUpper(c),    osl::isAsciiAlpha(b), osl::isAsciiAlnum(b),
          osl::isAsciiDigit(b), osl::isAsciiXdigit(b), osl::isAsciiSpace(b), osl::isAsciiPrint(b)};
}

bool same(const ByteClasses& a, const ByteClasses& b) {
  return a.lower == b.lower && a.upper == b.upper && a.alpha == b.alpha && a.alnum == b.alnum &&
         a.digit == b.digit && a.xdigit == b.xdigit && a.space == b.space && a.print == b.print;
}

const char* const kUserLocales[] = {"tr_TR.ISO-8859-9", "tr_TR.UTF-8", "de_DE.ISO-8859-1",
                                    "fr_FR.UTF-8"};

// strcasecmp promises only the sign of its result, so two implementations are compared by sign: 32
// and 1 both become 1.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(AsciiText, EveryByteIsClassedAndFoldedAsInTheCLocale) {
  // The reference below is worth something only if the program is still in its starting locale.
  ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  std::vector<ByteClasses> reference;
  for (int c = 0; c < 256; ++c) reference.push_back(libraryClasses(c));
  for (int c = 0; c < 256; ++c) EXPECT_TRUE(same(ourClasses(c), reference[c])) << c;
  int entered = 0;
  for (const char* name : kUserLocales) {
    vela_test::UserLocale user(name);
    if (!user.installed()) continue;
    ++entered;
    for (int c = 0; c < 256; ++c)
      EXPECT_TRUE(same(ourClasses(c), reference[c])) << name << " " << c;
  }
  // The comparison under "C" has run by now, so a skip leaves out only the user locales.
  if (entered == 0) GTEST_SKIP() << "none of the user locales is installed";
}

TEST(AsciiText, NamesCompareAsStrcasecmpOfTheCLocale) {
  const struct {
    const char* a;
    const char* b;
  } cases[] = {{"INPUT.QUEUE", "input.queue"},
               {"TRUE", "true"},
               {"Id", "iD"},
               {"ABC", "abd"},
               {"i", "I2"},
               {"", "x"},
               {"\xDD", "i"},
               {"\xFD", "I"}};
  // Taken before the locale changes, because strcasecmp follows it. "ABC" and "abd" give -1 as a
  // whole and 0 for the first byte.
  std::vector<std::pair<int, int>> reference;  // whole, first byte
  for (const auto& c : cases)
    reference.emplace_back(sign(strcasecmp(c.a, c.b)), sign(strncasecmp(c.a, c.b, 1)));
  VELA_USER_LOCALE(turkish, "tr_TR.ISO-8859-9");
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sign(osl::asciiCaseCompare(cases[i].a, cases[i].b)), reference[i].first)
        << cases[i].a;
    EXPECT_EQ(sign(osl::asciiCaseCompareN(cases[i].a, cases[i].b, 1)), reference[i].second)
        << cases[i].a;
  }
}

TEST(AsciiText, NumberTextsKeepTheDecimalPointUnderADecimalCommaLocale) {
  VELA_USER_LOCALE(german, "de_DE.UTF-8");
  char* end = nullptr;
  const char* text = "1.5e3x";
  EXPECT_EQ(osl::cStrtod(text, &end), 1500.0);
  // The number ends before the 'x', after the 5 characters of "1.5e3". A parse that expected a
  // comma would stop at the point, with 1 and an end of text + 1.
  EXPECT_EQ(end, text + 5);
  EXPECT_EQ(osl::cStrtof("-0.25", nullptr), -0.25f);
  char shown[32];
  {
    // The inner block ends the scope before the second snprintf, which must show the comma again.
    const osl::CLocaleScope scope;
    std::snprintf(shown, sizeof shown, "%.2f", 1234.5);
    EXPECT_STREQ(shown, "1234.50");
  }
  std::snprintf(shown, sizeof shown, "%.2f", 1234.5);
  EXPECT_STREQ(shown, "1234,50") << "the scope puts the thread's locale back";
}
