/*
 * Tests the writing of DOM nodes into a buffer and the conversion between encodings and code page
 * names. The conversions are checked from tables and once as a round trip. The writing tests start
 * from buffers with old content or too little room, to show what is replaced on success and what
 * remains after a failure.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <cstring>
#include <string>

#include "../../parser/tests/parse_support.h"
#include "zemdom/node_writer.h"
#include "zemutil/return_codes.h"

namespace {

// Serves both directions: one test turns codePage and byteOrder into expected, the other turns
// codePage into expected and byteOrder.
struct CodePageCase {
  const char* codePage;
  ZemEncoding::ByteOrder byteOrder;
  const char* expected;
};

TEST(ZemGetCodePage, NamesUtf16ByItsByteOrder) {
  const CodePageCase cases[] = {
      {"utf-16", ZemEncoding::BYTEORDER_BE, "UTF-16BE"},
      {"UTF-16", ZemEncoding::BYTEORDER_LE, "UTF-16LE"},
      {"utf-16", ZemEncoding::BYTEORDER_DEFAULT, "utf-16"},
      {"ISO-8859-1", ZemEncoding::BYTEORDER_LE, "ISO-8859-1"},
  };
  for (const CodePageCase& c : cases) {
    const ZemEncoding encoding(c.codePage, c.byteOrder);
    EXPECT_STREQ(zemGetCodePage(&encoding), c.expected);
  }
  EXPECT_EQ(zemGetCodePage(nullptr), nullptr);
}

TEST(ZemSetEncoding, ReadsByteOrderNamesIgnoringCase) {
  const CodePageCase cases[] = {
      {"utf-16le", ZemEncoding::BYTEORDER_LE, "UTF-16"},
      {"UTF-16BE", ZemEncoding::BYTEORDER_BE, "UTF-16"},
      {"UTF-8", ZemEncoding::BYTEORDER_DEFAULT, "UTF-8"},
  };
  for (const CodePageCase& c : cases) {
    // Starts with a code page that no case expects, so a call that changed nothing would fail.
    ZemEncoding encoding("x", ZemEncoding::BYTEORDER_NATIVE);
    const std::string name(c.codePage);
    zemSetEncoding(encoding, std::u16string(name.begin(), name.end()));
    EXPECT_STREQ(encoding.getCodePage(), c.expected);
    EXPECT_EQ(encoding.getByteOrder(), c.byteOrder);
  }
  ZemEncoding roundTrip("UTF-16", ZemEncoding::BYTEORDER_LE);
  const std::string name = zemGetCodePage(&roundTrip);
  zemSetEncoding(roundTrip, std::u16string(name.begin(), name.end()));
  EXPECT_EQ(roundTrip.getByteOrder(), ZemEncoding::BYTEORDER_LE);
}

TEST(ZemWriteNodeImpl, ReplacesTheBufferAndRecordsTheEncoding) {
  DocPtr doc = parseText("<a><b>x</b></a>");
  ZemDataBuffer buffer;
  buffer.extendBuffer(64);
  // The 21 old bytes outlast the 15 of the new text, so a write that did not reset the length
  // would show.
  std::memcpy(buffer.getBuffer(), "old data that is long", 21);
  buffer.setDataLen(21);
  buffer.setEncoding(ZemEncoding("ISO-8859-1"));
  zemWriteNodeImpl(doc.get(), buffer, 0, nullptr);
  EXPECT_EQ(std::string(buffer.getBuffer(), buffer.getDataLen()), "<a><b>x</b></a>");
  EXPECT_STREQ(buffer.getEncoding().getCodePage(), "UTF-8");

  const ZemEncoding utf16le("UTF-16", ZemEncoding::BYTEORDER_LE);
  zemWriteNodeImpl(doc->getDocumentElement()->getFirstChild(), buffer, 0, &utf16le);
  // Two bytes of byte order mark and 8 characters of two bytes make 18. The length is given
  // because the text contains zero bytes.
  EXPECT_EQ(std::string(buffer.getBuffer(), buffer.getDataLen()),
            std::string("\xFF\xFE<\0b\0>\0x\0<\0/\0b\0>\0", 18));
  EXPECT_STREQ(buffer.getEncoding().getCodePage(), "UTF-16");
  EXPECT_EQ(buffer.getEncoding().getByteOrder(), ZemEncoding::BYTEORDER_LE);
}

TEST(ZemWriteNodeImpl, RefusesOtherOptionsWithAnEmptyBuffer) {
  DocPtr doc = parseText("<a/>");
  ZemDataBuffer buffer;
  zemWriteNodeImpl(doc.get(), buffer, 0x01 | 0x02 | 0x40, nullptr);
  EXPECT_NE(buffer.getDataLen(), 0u);
  // 0x04 is not an allowed option. The earlier output must be gone although nothing new is
  // written.
  const Raised raised = raisedBy([&] { zemWriteNodeImpl(doc.get(), buffer, 0x04, nullptr); });
  EXPECT_EQ(raised.code, ZEMRC_INVALID_OPTIONS);
  EXPECT_EQ(buffer.getDataLen(), 0u);
}

TEST(ZemWriteNodeImpl, FixedStorageTooSmallKeepsWhatFitted) {
  DocPtr doc = parseText("<abcdefgh>text</abcdefgh>");
  char caller[8] = {};
  // Eight bytes that may not grow: the start tag alone needs 10.
  ZemDataBuffer buffer(caller, 0, 8);
  buffer.setAutoAlloc(false);
  buffer.setEncoding(ZemEncoding("ISO-8859-1"));
  EXPECT_EQ(raisedBy([&] { zemWriteNodeImpl(doc.get(), buffer, 0, nullptr); }).code,
            ZEMRC_BUFFER_TOO_SMALL);
  // The encoding is recorded only after a complete write, so the old one remains.
  EXPECT_STREQ(buffer.getEncoding().getCodePage(), "ISO-8859-1");
}

}  // namespace
