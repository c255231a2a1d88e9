// Raw and primitive definitions: initial states, setters with side effects,
// pads and references.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/primitive_def.h"

namespace {

using core_test::utf8;
using PrimitiveScope = VobPrimitiveDefScope;

VobSyntaxObject literal(const char16_t* text, VobSyntaxObjectScope::Type type) {
  return VobSyntaxObject(VobSyntaxObjectImpl(text, type));
}

TEST(RawDefTest, NativeByteOrderAndCodepage) {
  VobStringDefImpl def;
  EXPECT_TRUE(def.byteOrder().hasDefault());
  EXPECT_EQ(def.byteOrder().value().get(), VobByteOrder::LITTLE_ENDIAN_ORDER);
  EXPECT_TRUE(def.byteOrder().value().isNative());
  EXPECT_FALSE(VobByteOrder(VobByteOrder::LITTLE_ENDIAN_ORDER) == VobByteOrder());
  EXPECT_TRUE(VobCodepage() == VobCodepage());
  EXPECT_FALSE(VobCodepage(VobCodepage::getNative()) == VobCodepage());
  EXPECT_FALSE(VobCodepage::getNative().empty());
  EXPECT_EQ(VobCodepage(u"IBM037").getName(), u"IBM037");
}

TEST(PrimitiveDefTest, InitialStatesOfTheKinds) {
  VobStringDefImpl text;
  EXPECT_TRUE(text.format().hasValue());
  EXPECT_TRUE(text.allowsCodepage());
  EXPECT_EQ(text.typeId(), VOB_DEF_STRING);
  EXPECT_TRUE(text.width().hasDefault());
  EXPECT_EQ(text.width().value(), VobRange(0, VobRange::kUnbounded));
  EXPECT_EQ(text.justify().value(), PrimitiveScope::LEFT);

  VobDateTimeDefImpl date;
  EXPECT_TRUE(date.format().hasDefault());
  EXPECT_FALSE(date.allowsCodepage());
  EXPECT_EQ(date.cutOffYear().value(), 30);
  date.setTextPresentation(u"yyyy-MM-dd");
  EXPECT_TRUE(date.allowsCodepage());
  date.setBinaryPresentation(VobDateTimeScope::MS_DATE);
  EXPECT_TRUE(date.isBinaryFormat());

  VobBinaryDefImpl binary;
  EXPECT_TRUE(binary.isBinaryFormat());
  EXPECT_FALSE(binary.allowsCodepage());
  EXPECT_FALSE(binary.allowsByteOrder());
}

TEST(PrimitiveDefTest, BinaryLineLengthDefaults) {
  VobBinaryDefImpl binary;
  binary.setTextPresentation(VobBinaryDefScope::BASE64);
  EXPECT_EQ(binary.maxLineLength().value(), 0);

  const struct {
    VobBinaryDefScope::TextPresentation presentation;
    int32_t length;
  } cases[] = {{VobBinaryDefScope::BASE64, 76}, {VobBinaryDefScope::HEX, 1000}};
  for (const auto& c : cases) {
    VobBinaryDefImpl text;
    text.setFormat(PrimitiveScope::TEXT);
    text.setTextPresentation(c.presentation);
    EXPECT_TRUE(text.maxLineLength().hasDefault());
    EXPECT_EQ(text.maxLineLength().value(), c.length);
  }
  VobBinaryDefImpl fixed;
  fixed.setFormat(PrimitiveScope::TEXT);
  fixed.setMaxLineLength(64);
  fixed.setTextPresentation(VobBinaryDefScope::HEX);
  EXPECT_EQ(fixed.maxLineLength().value(), 64);
}

TEST(PrimitiveDefTest, PadCharacters) {
  const struct {
    const char16_t* text;
    VobSyntaxObjectScope::Type type;
    char16_t pad;
    int32_t rc;
    const char* message;
  } cases[] = {
      {u"2F", VobSyntaxObjectScope::BINARY, 0x2F, 0, nullptr},
      {u"2G", VobSyntaxObjectScope::BINARY, 0, 21034,
       "HEX-encoded pad contains an invalid symbol: `G`."},
      {u"GZ", VobSyntaxObjectScope::BINARY, 0, 21034,
       "HEX-encoded pad contains an invalid symbol: `Z`."},
      {u"2", VobSyntaxObjectScope::BINARY, 0, 21034,
       "HEX-encoded pad should contain two hexadecimal digits."},
      {u"2:", VobSyntaxObjectScope::BINARY, 0, 21034,
       "HEX-encoded pad contains an invalid symbol: `:`."},
      {u"\\t", VobSyntaxObjectScope::CHARACTER, u'\t', 0, nullptr},
      {u"ab", VobSyntaxObjectScope::CHARACTER, 0, 21034,
       "Pad symbol can not be more than one symbol."},
      {u"x", VobSyntaxObjectScope::CHARACTER, u'x', 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    VobStringDefImpl def;
    def.setPad(literal(c.text, c.type));
    VobRc rc;
    const char16_t pad = def.padToUChar(rc);
    EXPECT_EQ(rc.getRc(), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(pad, c.pad);
    } else {
      EXPECT_STREQ(rc.getMsg(), c.message);
    }
  }
  VobStringDefImpl unset;
  VobRc rc;
  EXPECT_EQ(core_test::raised([&] { unset.padToUChar(rc); }),
            "21020: Internal error: pad().hasValue()");
  VobStringDefImpl byRef;
  byRef.setPad(VobSyntaxObject(
      VobSyntaxObjectImpl(VobPrimitiveDefRef(VobDataDefDomain::getInstance().parseId(u"ns1:p")))));
  byRef.padToUChar(rc);
  EXPECT_STREQ(rc.getMsg(), "Pad symbol can be specified as literal only.");
}

TEST(PrimitiveDefTest, StripPadsByJustify) {
  VobStringDefImpl right;
  right.setPad(literal(u"0", VobSyntaxObjectScope::CHARACTER));
  right.setJustify(PrimitiveScope::RIGHT);
  VobRc rc;
  VobUniString number(u"00012");
  right.stripPads(rc, number);
  EXPECT_EQ(number.toUString(), u"12");

  VobStringDefImpl left;
  left.setPad(literal(u" ", VobSyntaxObjectScope::CHARACTER));
  VobUniString text(u"AB   ");
  left.stripPads(rc, text);
  EXPECT_EQ(text.toUString(), u"AB");

  VobStringDefImpl none;
  VobUniString kept(u"  x  ");
  none.stripPads(rc, kept);
  EXPECT_EQ(kept.toUString(), u"  x  ");
  EXPECT_TRUE(rc.isOk());
}

TEST(PrimitiveDefTest, HandleAndCloneShareNothing) {
  VobCountRef<VobObjectImpl> impl = new VobBinaryDefImpl;
  auto& binary = static_cast<VobBinaryDefImpl&>(*impl);
  binary.setFormat(PrimitiveScope::TEXT);
  binary.setTextPresentation(VobBinaryDefScope::BASE64);
  const auto* handle = vobPtrCast<VobBinaryDef>(impl->getPeer());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->type(), PrimitiveScope::TYPE_BINARY);
  EXPECT_EQ(handle->maxLineLength().value(), 76);
  EXPECT_EQ(handle->typeId(), VOB_DEF_BINARY);
  VobCountRef<VobObjectImpl> copy = impl->clone();
  static_cast<VobBinaryDefImpl&>(*copy).setMaxLineLength(10);
  EXPECT_EQ(binary.maxLineLength().value(), 76);
  EXPECT_EQ(static_cast<VobBinaryDefImpl&>(*copy).textPresentation().value(),
            VobBinaryDefScope::BASE64);
}

}  // namespace
