/*
 * Checks that a hexadecimal or Base64 view made by applyFormat shares one value with the plain
 * text field: bytes written through the view appear as encoded text in the field, and text written
 * to the field is decoded by the view. The other cases pin the codes and messages for refused
 * conversions and formats.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/typed_message.h"
#include "zemutil/data_buffer.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;
using zemphf_test::typedMessage;

TEST(TypedViewTest, HexViewStoresAndReadsBytes) {
  const zemphf_test::Handle msg = typedMessage();
  const ZemField str = msg.getField(u8("str"));
  const ZemField hex = str.applyFormat(ZemFieldFormat(ZemFieldFormat::BINARY_HEX));
  EXPECT_EQ(hex.getType(), ZemField::TYPE_BINARY);
  hex.set("\x01\xAB", 2);
  EXPECT_EQ(text(str), "01AB");
  EXPECT_EQ(text(hex), "01AB");
  ZemDataBuffer bytes;
  hex.get(bytes);
  ASSERT_EQ(bytes.getDataLen(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes.getBuffer()[1]), 0xABu);
  // Three digits do not make whole bytes, so decoding raises 20202. The zero length shows that get
  // empties the caller's buffer before it decodes: the two bytes read above do not survive the
  // failure.
  str.set(u8("ABC"));
  EXPECT_EQ(codeOf([&] { hex.get(bytes); }), 20202u);
  EXPECT_EQ(bytes.getDataLen(), 0u);
}

TEST(TypedViewTest, Base64ViewTakesHexTextAndStoresBase64) {
  const zemphf_test::Handle msg = typedMessage();
  const ZemField str = msg.getField(u8("str"));
  const ZemField b64 = str.applyFormat(ZemFieldFormat(ZemFieldFormat::BINARY_BASE64));
  // Text given to a Base64 view is hexadecimal: 48 65 6C 6C 6F are the five bytes of "Hello",
  // stored as SGVsbG8=. Reading the view as text gives the hexadecimal digits back.
  b64.set(u8("48656C6C6F"));
  EXPECT_EQ(text(str), "SGVsbG8=");
  EXPECT_EQ(text(b64), "48656C6C6F");
  std::string detail;
  EXPECT_EQ(codeOf([&] { b64.setBool(true); }, &detail), 20202u);
  EXPECT_EQ(detail, "Conversion between Boolean and BINARY_BASE64 is not possible.");
  EXPECT_EQ(codeOf([&] { b64.set(ZemDuration()); }, &detail), 20202u);
  EXPECT_EQ(detail, "Conversion between Duration and BINARY_BASE64 is not possible.");
  const ZemField hex = str.applyFormat(ZemFieldFormat(ZemFieldFormat::BINARY_HEX));
  EXPECT_EQ(codeOf([&] { hex.set(1); }, &detail), 20202u);
  EXPECT_EQ(detail, "Conversion between Number and BINARY_HEX is not possible.");
}

TEST(TypedViewTest, FormatRules) {
  const zemphf_test::Handle msg = typedMessage();
  const ZemField str = msg.getField(u8("str"));
  const ZemField same = str.applyFormat(ZemFieldFormat());
  same.set(u8("x"));
  EXPECT_EQ(text(str), "x");
  std::string detail;
  EXPECT_EQ(
      codeOf([&] { msg.getField(u8("i32")).applyFormat(ZemFieldFormat::BINARY_HEX); }, &detail),
      20402u);
  EXPECT_EQ(detail.rfind("Field format is invalid for this field.\nField: ", 0), 0u) << detail;
  const ZemField view = str.applyFormat(ZemFieldFormat::BINARY_HEX);
  // A view refuses a second format, even the one it already has.
  EXPECT_EQ(codeOf([&] { view.applyFormat(ZemFieldFormat::BINARY_HEX); }), 20402u);
  EXPECT_EQ(codeOf([&] { str.applyFormat(static_cast<ZemFieldFormat::Format>(3)); }, &detail),
            20402u);
  EXPECT_EQ(detail, "Field format is invalid: 3 .");
  // The unlimited marker has to pass through the view as it is, not be converted like a real text
  // length.
  const ZemRange range = view.getValueLenRange();
  EXPECT_EQ(range.getMax(), ZEMRANGE_UNLIMITED);
}

}  // namespace
