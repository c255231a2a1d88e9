/*
 * Calls the functions that turn bytes into text, text into bytes and message fields into their
 * written form, directly on values and without the compiler. A failed call gives an empty result
 * and leaves its error in the fixture's `rc`, which `failure` shows as return code and message. A
 * test that goes on after an error it does not examine has to clear `rc` itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/xml_doc_standalone.h"

namespace {

class TextBinaryFuncs : public BuiltinCall {
 protected:
  // Lets a test compare hex digits without fixing their case. The parameter is unsigned char
  // because `tolower` is undefined for negative values.
  static std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  }
  // The document is built on a heap of its own, and `setFastHeap` hands it that heap, since the
  // local reference ends with this function.
  ZemDcObjectRef parseDoc(const std::string& text) {
    VobFastHeapRef heap = VobFastHeap::create(0);
    ZemDcRef<ZemDcXmlDocStandalone> doc(new (heap) ZemDcXmlDocStandalone(
        rc, heap, text.data(), static_cast<uint32_t>(text.size()), "UTF-8", 0, nullptr));
    doc->setFastHeap(heap);
    EXPECT_TRUE(rc.isOk()) << failure();
    return doc;
  }
};

TEST_F(TextBinaryFuncs, BytesAsText) {
  const ZemDcObjectRef bytes = zemTestBinary({0x01, 0xab});
  EXPECT_EQ(zemTestText(call("string", {bytes, zemTestString(u"SPACED_NUMBERS")})), "0x01 0xab");
  EXPECT_EQ(lower(zemTestText(call("string", {bytes, zemTestString(u"HEX")}))), "01ab");
  // The bits of 01 AB split into the six-bit values 0, 26 and 44, which are A, a and s; one =
  // fills the group of four.
  EXPECT_EQ(zemTestText(call("string", {bytes, zemTestString(u"BASE64")})), "Aas=");
  // Encoding names are compared by exact case.
  EXPECT_FALSE(call("string", {bytes, zemTestString(u"spaced_numbers")}));
  EXPECT_EQ(failure(), "20002 Wrong encoding name: spaced_numbers.");
}

TEST_F(TextBinaryFuncs, Base64LinesOfTheGivenLength) {
  const ZemDcObjectRef bytes = zemTestBinary({1, 2, 3, 4, 5, 6});
  const std::string oneLine = zemTestText(call("string", {bytes, zemTestString(u"BASE64")}));
  EXPECT_EQ(oneLine, "AQIDBAUG");
  // A line length of 0 means the same as none: one unbroken line.
  EXPECT_EQ(zemTestText(call("string", {bytes, zemTestString(u"BASE64"), zemTestInt32(0)})),
            oneLine);
  const std::string lines =
      zemTestText(call("string", {bytes, zemTestString(u"BASE64"), zemTestInt32(4)}));
  EXPECT_EQ(lines.substr(0, 4), "AQID");
  EXPECT_GT(lines.size(), oneLine.size());
  // Six bytes make eight characters. After the first four, the next one that is no line break
  // stands at position 6, so the break takes up two characters.
  EXPECT_EQ(lines.find_first_not_of("\r\n", 4), 6u) << lines;
}

TEST_F(TextBinaryFuncs, EachEncodingReadsBackWhatItWrote) {
  // The bytes cover zero, both sides of 7F/80 and FF, and five of them leave BASE64 an incomplete
  // last group.
  const ZemDcObjectRef bytes = zemTestBinary({0x00, 0x7f, 0x80, 0xff, 0x10});
  for (const char16_t* encoding : {u"BASE64", u"HEX", u"SPACED_NUMBERS"}) {
    const ZemDcObjectRef text = call("string", {bytes, zemTestString(encoding)});
    ASSERT_TRUE(text) << failure();
    const ZemDcObjectRef back = call("binary", {text, zemTestString(encoding)});
    ASSERT_TRUE(back) << failure();
    EXPECT_EQ(zemTestBytes(back), zemTestBytes(bytes)) << zemTestText(text);
  }
  EXPECT_FALSE(call("binary", {zemTestString(u"zz"), zemTestString(u"HEX")}));
  EXPECT_TRUE(rc.isError());
  // Without this the check below could see the error of the "zz" call.
  rc.setOk();
  EXPECT_FALSE(call("binary", {zemTestString(u"01"), zemTestString(u"Hex")}));
  EXPECT_EQ(failure(), "20002 Wrong encoding name: Hex.");
}

TEST_F(TextBinaryFuncs, FormatStringDropsTheByteOrderMark) {
  const ZemDcObjectRef doc = parseDoc("<a>x\xc3\xa9</a>");
  const std::string text = zemTestText(call("formatString", {doc}));
  ASSERT_TRUE(rc.isOk()) << failure();
  EXPECT_NE(text.find("<a>x\xc3\xa9</a>"), std::string::npos) << text;
  // EF BB BF is the byte-order mark in UTF-8, as it would appear had the mark stayed in the
  // string.
  EXPECT_EQ(text.rfind("\xef\xbb\xbf", 0), std::string::npos);
}

TEST_F(TextBinaryFuncs, FormatBinaryInACodePageAndByteOrder) {
  const ZemDcObjectRef doc = parseDoc("<a>x</a>");
  const std::vector<uint8_t> bigEndian = zemTestBytes(
      call("formatBinary", {doc, zemTestString(u"UTF-16"), zemTestString(u"BYTEORDER_BE")}));
  ASSERT_TRUE(rc.isOk()) << failure();
  ASSERT_GE(bigEndian.size(), 4u);
  EXPECT_EQ(bigEndian[0], 0xfe);
  EXPECT_EQ(bigEndian[1], 0xff);
  // In big-endian order the zero high byte of "<" comes first.
  EXPECT_EQ(bigEndian[2], 0x00);
  EXPECT_EQ(bigEndian[3], '<');
  const std::vector<uint8_t> utf8 = zemTestBytes(call("formatBinary", {doc}));
  const std::string written(utf8.begin(), utf8.end());
  EXPECT_NE(written.find("<a>x</a>"), std::string::npos) << written;

  EXPECT_FALSE(
      call("formatBinary", {doc, zemTestString(u"UTF-16"), zemTestString(u"BYTEORDER_be")}));
  EXPECT_EQ(failure(), "20002 Wrong byteorder parameter: BYTEORDER_be.");
}

TEST_F(TextBinaryFuncs, FormatNeedsAField) {
  // The string holds XML text, but it is no parsed field, so it is refused.
  EXPECT_FALSE(call("formatString", {zemTestString(u"<a/>")}));
  EXPECT_EQ(rc.getRc(), 20002) << failure();
}

}  // namespace
