// Justification and pad characters, and the definition helper's answers.
#include <gtest/gtest.h>

#include "../../items/tests/record_fixture.h"
#include "zemfmt/data_def_helper.h"
#include "zemfmt/text_helper.h"

using namespace zemtest;

namespace {

struct Justified {
  int32_t justification;
  uint32_t width;
  const char16_t* text;
  const char16_t* expected;
};

TEST(Pads, JustifyTextSplitsThePadsByJustification) {
  // Centred abc in width 8 has 5 pads to place, 2 before and 3 after. The row with width 2 shows
  // that text over the width is not cut.
  const Justified cases[] = {
      {ZemTextHelper::LEFT, 5, u"42", u"42***"},
      {ZemTextHelper::RIGHT, 5, u"42", u"***42"},
      {ZemTextHelper::CENTRE, 7, u"abc", u"**abc**"},
      {ZemTextHelper::CENTRE, 8, u"abc", u"**abc***"},
      {ZemTextHelper::RIGHT, 2, u"long", u"long"},
      {ZemTextHelper::LEFT, 0, u"", u""},
  };
  for (const Justified& c : cases) {
    VobUniString text(c.text);
    ZemTextHelper::justifyText(text, c.width, c.justification, u'*');
    EXPECT_EQ(text.toUString(), c.expected);
  }
  // Centred stripping clears both ends fully, even with two pads before the text and one after it.
  VobUniString text(u"**ab*");
  ZemTextHelper::stripPads(text, ZemTextHelper::CENTRE, u'*');
  EXPECT_EQ(text.toUString(), u"ab");
}

TEST(Pads, PadCharacterFromCharacterEscapeOrHexByte) {
  // The escape row holds two characters, a backslash and a t, which must be scanned into one tab.
  // Hex digits may be lower case, as in 4a for J.
  const struct {
    VobSyntaxObject pad;
    char16_t expected;
  } cases[] = {
      {VobSyntaxObject(VobSyntaxObjectImpl(u"0")), u'0'},
      {VobSyntaxObject(VobSyntaxObjectImpl(u"\\t")), u'\t'},
      {VobSyntaxObject(VobSyntaxObjectImpl(u"20", VobSyntaxObjectScope::BINARY)), u' '},
      {VobSyntaxObject(VobSyntaxObjectImpl(u"4a", VobSyntaxObjectScope::BINARY)), u'J'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZemTextHelper::getPadChar(VobTypeHolder<VobSyntaxObject>(c.pad)), c.expected);
}

TEST(Pads, DefinitionHelperTellsSupportedAndFixedWidthItems) {
  Defs defs;
  auto& fixed = defs.string(VobRange(4));
  // A range of 1 to 4 leaves the width open, while a single 4 fixes it.
  auto& open = defs.string(VobRange(1, 4));
  // This group's type is left unset, and that is not fixed width; the other group becomes fixed
  // through its type alone.
  auto& delimited = defs.make<VobGroupDefImpl>(u":fmt:G");
  auto& fixedGroup = defs.make<VobGroupDefImpl>(u":fmt:F");
  fixedGroup.setType(VobGroupDefScope::FIXED_WIDTH);
  EXPECT_TRUE(ZemDataDefHelper::isFixedWidth(Defs::handle(fixed)));
  EXPECT_FALSE(ZemDataDefHelper::isFixedWidth(Defs::handle(open)));
  EXPECT_FALSE(ZemDataDefHelper::isFixedWidth(Defs::handle(delimited)));
  EXPECT_TRUE(ZemDataDefHelper::isSupportedDef(Defs::handle(delimited)));
  EXPECT_TRUE(ZemDataDefHelper::isFixedWidth(Defs::handle(fixedGroup)));
  // Unlike the delimited group, which is supported without being fixed, a variant is not supported
  // at all.
  auto& variant = defs.make<VobVariantDefImpl>(u":fmt:V");
  EXPECT_FALSE(ZemDataDefHelper::isSupportedDef(Defs::handle(variant)));
}

}  // namespace
