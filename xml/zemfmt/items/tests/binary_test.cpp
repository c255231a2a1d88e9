// Binary fields as hex or Base64 text and as bytes, with line lengths,
// pads and reads by restriction values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_binary.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;
using Scope = VobPrimitiveDefScope;

namespace {

// The width of such a field counts characters of text, not bytes: two bytes in hex take four
// places.
VobBinaryDefImpl& textBinary(Defs& defs, VobRange width, VobBinaryDefScope::TextPresentation kind,
                             int32_t lineLength) {
  auto& def = defs.binary(width, Scope::TEXT);
  def.setTextPresentation(kind);
  def.setMaxLineLength(lineLength);
  return def;
}

ZemDcRef<ZemDcRawField> binaryTree(const VobDataDef& def, const std::string& data) {
  const ZemDcRef<ZemDcRawField> tree(ZemDcRawField::create(def, VobFastHeapRef(), false, false));
  auto* value = new ZemDcBinary();
  // The reference is taken at once, so the new value is owned while it is still being filled
  // through the raw pointer.
  const ZemDcRef<ZemDcValue> held(value);
  // Passing the size keeps zero bytes inside the data.
  value->setData(data.data(), static_cast<uint32_t>(data.size()));
  primitive(tree)->setValue(held);
  return tree;
}

struct TextForm {
  VobBinaryDefScope::TextPresentation kind;
  int32_t lineLength;
  std::string data;
  std::string record;
};

TEST(RawBinary, TextFormsRoundTrip) {
  const TextForm cases[] = {
      {VobBinaryDefScope::HEX, 0, "\x0a\xff", "0AFF"},
      {VobBinaryDefScope::HEX, 4, "\x0a\x0b\x0c", "0A0B\r\n0C"},
      {VobBinaryDefScope::HEX, 4, "\x0a\x0b\x0c\x0d", "0A0B\r\n0C0D\r\n"},
      {VobBinaryDefScope::BASE64, 0, "\x01\x02\x03", "AQID"},
  };
  // A line length of 4 holds two bytes in hex. Three bytes give one full line and a short one
  // without a break, while four bytes give two full lines, and the second is followed by a break
  // too. Each record is also parsed back, so the breaks must be skipped on reading.
  for (const TextForm& c : cases) {
    Defs defs;
    const VobDataDef& def = Defs::handle(textBinary(defs, VobRange(0, 20), c.kind, c.lineLength));
    EXPECT_EQ(format(binaryTree(def, c.data)), c.record) << c.record;
    EXPECT_EQ(binaryOf(parse(def, c.record)), c.data) << c.record;
  }
  Defs defs;
  const VobDataDef& hex = Defs::handle(textBinary(defs, VobRange(4, 8), VobBinaryDefScope::HEX, 0));
  // Hex digits are accepted in either case, although writing yields capitals.
  EXPECT_EQ(binaryOf(parse(hex, "0aFf")), "\x0a\xff");
  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { parse(hex, "0aFx"); }, &code),
              StartsWith("HEX-encoded binary contains an invalid symbol: 'x'."));
  EXPECT_EQ(code, ZEMRC_PARSE_ERROR);
}

TEST(RawBinary, PaddedEmptyValueAndBinaryForm) {
  Defs defs;
  auto& padded = textBinary(defs, VobRange(6, 10), VobBinaryDefScope::HEX, 0);
  padded.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u"*")));
  // An empty value has no digits, so the minimum width of 6 is filled with the pad alone.
  EXPECT_EQ(format(binaryTree(Defs::handle(padded), "")), "******");
  const VobDataDef& raw = Defs::handle(defs.binary(VobRange(4), Scope::BINARY));
  // The count of 4 is needed because the text starts with a zero byte and would otherwise end
  // there.
  EXPECT_EQ(format(binaryTree(raw, std::string("\0\x01\x02\x03", 4))),
            std::string("\0\x01\x02\x03", 4));
  EXPECT_EQ(binaryOf(parse(raw, "wxyz")), "wxyz");
}

// A field of open width in binary form facing the bytes.
std::string readByValues(const VobDataDef& def, const std::string& record, uint32_t& position,
                         std::string& value, uint32_t* code = nullptr) {
  // Runs its own parser so that the reader's position and the stored value can still be inspected
  // after a failed parse.
  ZemDataBuffer input = bytes(record);
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  const ZemDcRef<ZemDcRawField> tree(ZemDcRawField::create(def, VobFastHeapRef(), false, false));
  const std::string error = errorOf([&] { parser.parse(tree, nullptr); }, code);
  position = parser.getReader().getPosition();
  value = binaryOf(tree);
  return error;
}

TEST(RawBinary, OpenWidthBytesAreMatchedByTheFirstListedValue) {
  Defs defs;
  auto& def = defs.binary(VobRange(1, 10), Scope::BINARY);
  // The entries are hex for AB and ABC, and the record ABCD starts with both. The first in the
  // list wins, not the longest, so reading stops after two bytes.
  def.setRestriction(Defs::values({u"4142", u"414243"}));
  uint32_t position = 0;
  std::string value;
  EXPECT_EQ(readByValues(Defs::handle(def), "ABCD", position, value), "");
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(value, "AB");
  uint32_t code = 0;
  // When no listed value fits, nothing is consumed and nothing is stored, as the position 0 and
  // the missing value show.
  EXPECT_THAT(readByValues(Defs::handle(def), "XYZ", position, value, &code),
              StartsWith("Parsed value fails restriction values."));
  EXPECT_EQ(code, ZEMRC_RESTRICTION_FAILED);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(value, "<none>");
}

}  // namespace
