/*
 * Checks the XML text and name checks and the raw name conversion, mostly through tables of input
 * and expected outcome. The check functions report by return value and message buffer, the zem
 * variants by a DOMException, and vobRawToXmlName by a VobErrorFull. Expected messages are
 * compared in full, so their wording and positions are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include <xercesc/dom/DOMException.hpp>
#include "vobdom/raw_names.h"
#include "vobdom/xml_checks.h"

#include "vobutil/error.h"

namespace {

// The text is a string object with its own length, so that a case can hold U+0000 in the middle.
struct TextCase {
  std::u16string text;
  bool valid;
  const char* message;
};

TEST(XmlChecks, TextTable) {
  // Positions count UTF-16 units from 0. For a lone high surrogate the message names the unit
  // after it: at index 3 it reports position 4, whether another character or the end follows. The
  // longer texts put the bad unit before, at and after multiples of eight.
  const TextCase cases[] = {
      {u"a\u0001", false, "Invalid character 0x1 at pos 1."},
      {std::u16string(u"abc") + char16_t(0xD800), false, "Low surrogate expected at pos: 4."},
      {std::u16string(u"abc") + char16_t(0xD800) + u"a", false,
       "Low surrogate expected at pos: 4."},
      {std::u16string(1, char16_t(0xDC00)), false, "Invalid character 0xDC00 at pos 0."},
      {std::u16string(1, char16_t(0xFFFE)), false, "Invalid character 0xFFFE at pos 0."},
      {std::u16string(u"a\0b", 3), false, "Invalid character 0x0 at pos 1."},
      {u"\t\n\r x\U0001F600", true, ""},
      // Longer texts, read eight units at a time where they are plain.
      {u"0123456789abcdef\u0020\uD7FF\u8000\uE000\uFFFDxyz", true, ""},
      {u"01234567abcdefgh\u001F", false, "Invalid character 0x1F at pos 16."},
      {u"01234567ab\u0009d\u0019fgh", false, "Invalid character 0x19 at pos 12."},
      {u"0123456\uFFFEabcdefgh", false, "Invalid character 0xFFFE at pos 7."},
      {std::u16string(u"01234567") + char16_t(0xDBFF) + char16_t(0xDFFF) + u"abcdefg", true, ""},
      {std::u16string(u"01234567abc") + char16_t(0xD800) + u"defgh", false,
       "Low surrogate expected at pos: 12."},
      {u"", true, ""},
  };
  for (const TextCase& c : cases) {
    char message[100] = "";
    // The length is passed explicitly, unlike in the name checks below, which take a terminated
    // string.
    EXPECT_EQ(vobCheckXmlText(c.text.data(), static_cast<uint32_t>(c.text.size()), message),
              c.valid);
    EXPECT_STREQ(message, c.message);
  }
}

struct NameCase {
  bool (*check)(const XMLCh*, char*);
  std::u16string name;
  const char* message;  // empty when valid
};

TEST(XmlChecks, NameTable) {
  // The empty name reports character 0x0 at position 0, which is its terminator. The colon cases
  // set the three name checks apart: any place is fine for a name, none for an NCName, and one
  // between two parts for a QName.
  const NameCase cases[] = {
      {vobCheckXmlName, u"1abc", "Invalid character 0x31 at pos 0."},
      {vobCheckXmlName, u"", "Invalid character 0x0 at pos 0."},
      {vobCheckXmlName, u"a:b-c.d_\u00e9", ""},
      {vobCheckXmlNcName, u"a:b", "Invalid character 0x3A at pos 1."},
      {vobCheckXmlQName, u"a:b", ""},
      {vobCheckXmlQName, u"a:b:c", "Invalid character 0x3A at pos 3."},
      {vobCheckXmlQName, u":b", "Invalid character 0x3A at pos 0."},
      {vobCheckXmlEncName, u"UTF-8", ""},
      {vobCheckXmlEncName, u"8bit", "Invalid character 0x38 at pos 0."},
      {vobCheckXmlUri, u"a b\u0001", ""},
  };
  for (const NameCase& c : cases) {
    char message[100] = "";
    // An empty expected message doubles as the sign that the check must return true.
    EXPECT_EQ(c.check(c.name.c_str(), message), *c.message == 0)
        << std::string(c.name.begin(), c.name.end());
    EXPECT_STREQ(message, c.message);
  }
}

TEST(XmlChecks, NameCharacters) {
  for (char16_t unit : std::u16string(u"aZ09.-_:\u00e9")) EXPECT_TRUE(vobIsXmlNameChar(unit));
  for (char16_t unit : std::u16string(u" !@#$~")) EXPECT_FALSE(vobIsXmlNameChar(unit));
  // Surrogate halves are refused one by one, which is why the raw name table below expects an
  // escape for a single half.
  EXPECT_FALSE(vobIsXmlNameChar(0xD800));
  EXPECT_FALSE(vobIsXmlNameChar(0xDC00));
}

TEST(XmlChecks, ZemChecksRaiseDomException) {
  const XMLCh* good = u"ok";
  EXPECT_EQ(zemCheckText(good), good);
  EXPECT_EQ(zemCheckName(good), good);
  try {
    zemCheckName(u"1x");
    FAIL();
  } catch (const xercesc::DOMException& e) {
    // 5 is INVALID_CHARACTER_ERR in the DOM standard.
    EXPECT_EQ(e.code, 5);
    EXPECT_EQ(std::u16string(e.getMessage()), u"Invalid character 0x31 at pos 0.");
  }
}

TEST(RawNames, Table) {
  // The cases cover hexadecimal escapes without leading zeros, the short escapes, and the prefix
  // for a first character that cannot start a name, such as a digit or a dot.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"a b", u"a.H20.b"},
      {u"a/b", u"a.H2F.b"},
      {std::u16string(u"a\u0001") + char16_t(0xD83D), u"a.H1..HD83D."},
      {u"!#$@~", u"_..ex..pd..ds..at..td."},
      {u"1abc", u"_.1abc"},
      {u"!x", u"_..ex.x"},
      {u".a", u"_..a"},
      {u" ", u"_..H20."},
      {u".H20.", u"_..H20."},
  };
  for (const auto& [raw, xml] : cases) EXPECT_EQ(vobRawToXmlName(raw).toUString(), xml);
}

TEST(RawNames, ValidNameIsReturnedWithoutCopy) {
  const VobUniString raw(u"a-b.c_d:e9");
  // Equal begin pointers show that both strings share one buffer; comparing the text would not
  // reveal a copy.
  EXPECT_EQ(vobRawToXmlName(raw).begin(), raw.begin());
}

TEST(RawNames, EmptyNameIsRefused) {
  try {
    vobRawToXmlName(VobUniString());
    // Reached only if no exception came, so that a missing error fails the test.
    FAIL();
  } catch (const VobErrorFull& e) {
    EXPECT_EQ(e.getReturnCode(), VOBRC_INVALID_IDSTR);
    EXPECT_STREQ(e.what(), "Raw item name is an empty string.");
  }
}

}  // namespace
