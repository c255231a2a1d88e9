#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wire_test_support.h"
#include "wub_translate.h"

namespace {

using wub_test::at;
using wub_test::kEbcdicDrep;
using wub_test::requestHeader;
using wub_test::toEbcdic;

TEST(WubHeader, GoldenBytesWriteAndReadBack) {
  WUB_Translate t;
  WUB_Hdr hdr = requestHeader();
  std::vector<uint8_t> wire(WUB_MSG_HDR_SIZE, 0xEE);
  ASSERT_EQ(t.translateOutputMsgHdr(&hdr, wire.data()), WUB_Success);
  const uint8_t lead[] = {0, 0, 0, 0, 0x10, 0x00, 0x00, 0x01};
  EXPECT_EQ(std::memcmp(wire.data(), lead, 8), 0);
  EXPECT_EQ(at(wire, 8, 5), "00104");
  EXPECT_EQ(at(wire, 13, 5), "00001");
  EXPECT_EQ(at(wire, 18, 10), "1700000000");
  EXPECT_EQ(at(wire, 205, 10), "2147483648");
  EXPECT_EQ(at(wire, 215, 10), std::string("0000100000"));
  EXPECT_EQ(at(wire, 622, 12), std::string("data[1].txt\0", 12));
  EXPECT_EQ(wire[3194], 0);
  EXPECT_EQ(wire[3195], 0);

  WUB_Hdr back;
  ASSERT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &back, true), WUB_Success);
  EXPECT_EQ(back.version, 104);
  EXPECT_EQ(back.drep, WUB_LocalDrep | (1u << 16));
  EXPECT_EQ(back.requestTimestamp, hdr.requestTimestamp);
  EXPECT_EQ(std::memcmp(back.requestTID, hdr.requestTID, 24), 0);
  EXPECT_STREQ(back.targetBE, "RECEIVER_BE");
  EXPECT_STREQ(back.targetPath, "in/box");
  std::vector<uint8_t> again(WUB_MSG_HDR_SIZE);
  t.translateOutputMsgHdr(&back, again.data());
  EXPECT_EQ(again, wire);
}

TEST(WubHeader, EbcdicPeerIsConvertedBeforeNumbersAreRead) {
  WUB_Translate t;
  WUB_Hdr hdr = requestHeader();
  std::vector<uint8_t> wire(WUB_MSG_HDR_SIZE);
  t.translateOutputMsgHdr(&hdr, wire.data());
  // Only text crosses: the ids must be plain text for the round trip.
  std::memcpy(wire.data() + 28, "TIDABCDEFGHIJKLMNOPQRSTU", 24);
  toEbcdic(wire, 8, WUB_MSG_HDR_SIZE - 8);
  std::memcpy(wire.data() + 4, kEbcdicDrep, 4);
  EXPECT_EQ(at(wire, 8, 5), "\xF0\xF0\xF1\xF0\xF4");
  WUB_Hdr back;
  ASSERT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &back, true), WUB_Success);
  EXPECT_EQ(back.version, 104);
  EXPECT_EQ(back.fileCount, 1);
  EXPECT_STREQ(back.sourceFilename, "data[1].txt");
  EXPECT_EQ(std::memcmp(back.requestTID, "TIDABCDEFGHIJKLMNOPQRSTU", 24), 0);
}

TEST(WubHeader, EbcdicPeerWithoutMarkerFailsTheVersion) {
  WUB_Translate t;
  WUB_Hdr hdr = requestHeader();
  std::vector<uint8_t> wire(WUB_MSG_HDR_SIZE);
  t.translateOutputMsgHdr(&hdr, wire.data());
  toEbcdic(wire, 8, WUB_MSG_HDR_SIZE - 8);
  const uint8_t noMarker[4] = {0x01, 0x00, 0x00, 0x00};
  std::memcpy(wire.data() + 4, noMarker, 4);
  WUB_Hdr back;
  EXPECT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &back, true),
            WUB_UnsupportedMessageVersion);
  EXPECT_EQ(back.version, 0);
}

// The written request header with bytes put over one field.
std::vector<uint8_t> editedHeader(WUB_Translate& t, size_t offset, const std::string& bytes) {
  WUB_Hdr hdr = requestHeader();
  std::vector<uint8_t> wire(WUB_MSG_HDR_SIZE);
  t.translateOutputMsgHdr(&hdr, wire.data());
  std::memcpy(wire.data() + offset, bytes.data(), bytes.size());
  return wire;
}

TEST(WubHeader, BadHeadersAreRefused) {
  WUB_Translate t;
  struct Case {
    const char* what;
    size_t offset;
    std::string bytes;
    WUB_Status status;
  } cases[] = {
      {"version 103", 8, "00103", WUB_UnsupportedMessageVersion},
      {"kind 9", 13, "00009", WUB_InvalidMsgType},
      {"file number past the count", 220, "00001", WUB_InvalidMsgFormat},
      {"count past 16 bits", 215, "99999", WUB_InvalidMsgFormat},
      {"number past 32 bits", 18, "9999999999", WUB_InvalidMsgFormat},
      {"text without NUL", 52, std::string(129, 'A'), WUB_InvalidMsgFormat},
      // A number must be digits to the end of its field.
      {"letter after zeros", 18, "00x0000001", WUB_InvalidMsgFormat},
      {"letter last", 205, "000000001x", WUB_InvalidMsgFormat},
      {"blank inside", 18, "17000 0000", WUB_InvalidMsgFormat},
      {"blank last", 225, "000000001 ", WUB_InvalidMsgFormat},
      {"only blanks", 225, "          ", WUB_InvalidMsgFormat},
      {"NUL bytes", 205, std::string(10, '\0'), WUB_InvalidMsgFormat},
      {"plus sign", 18, "+000000001", WUB_InvalidMsgFormat},
      {"minus sign", 225, "-000000001", WUB_InvalidMsgFormat},
      {"16-bit field with a letter", 215, "0001x", WUB_InvalidMsgFormat},
      // The version and the kind are judged first.
      {"version not digits", 8, "00x04", WUB_UnsupportedMessageVersion},
      {"kind not digits", 13, "0000x", WUB_InvalidMsgType},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> wire = editedHeader(t, c.offset, c.bytes);
    WUB_Hdr back;
    EXPECT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &back, true), c.status) << c.what;
  }
  std::vector<uint8_t> shortHeader(WUB_MSG_HDR_SIZE - 1);
  WUB_Hdr back;
  EXPECT_EQ(t.translateInputMsgHdr(shortHeader.data(), shortHeader.size(), &back, true),
            WUB_InvalidMsgFormat);
}

TEST(WubHeader, NumbersRightAlignedWithBlanksRead) {
  WUB_Translate t;
  const struct {
    size_t offset;
    std::string bytes;
    uint32_t WUB_Hdr::*field;
    uint32_t value;
  } cases[] = {
      {18, "         7", &WUB_Hdr::requestTimestamp, 7},
      {205, " 000000042", &WUB_Hdr::requestFlags, 42},
      {225, "4294967295", &WUB_Hdr::expiry, 4294967295u},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> wire = editedHeader(t, c.offset, c.bytes);
    WUB_Hdr back;
    ASSERT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &back, true), WUB_Success)
        << c.bytes;
    EXPECT_EQ(back.*c.field, c.value) << c.bytes;
  }
}

TEST(WubHeader, UntranslatedReadSkipsConversion) {
  WUB_Translate t;
  WUB_Hdr hdr = requestHeader();
  std::vector<uint8_t> wire(WUB_MSG_HDR_SIZE);
  t.translateOutputMsgHdr(&hdr, wire.data());
  std::memcpy(wire.data() + 4, kEbcdicDrep, 4);  // claims EBCDIC but holds ASCII
  WUB_Hdr back;
  EXPECT_EQ(t.translateInputMsgHdr(wire.data(), wire.size(), &back, false), WUB_Success);
  EXPECT_STREQ(back.sourceBE, "SENDER_BE");
}

TEST(WubConvert, TablesAndDirections) {
  const uint8_t ascii[] = {0x41, 0x5B, 0x31, 0x5D, 0x5E};
  const uint8_t ebcdic[] = {0xC1, 0xAD, 0xF1, 0xBD, 0x5F};
  for (size_t i = 0; i < sizeof ascii; ++i) EXPECT_EQ(WUB_AsciiToEbcdic(ascii[i]), ebcdic[i]);
  EXPECT_EQ(WUB_AsciiToEbcdic(0xC4), 0x00);
  EXPECT_EQ(WUB_EbcdicToAscii(0x25), 0x3F);  // not the inverse of LF
  EXPECT_EQ(WUB_EbcdicToAscii(0x07), 0x10);

  WUB_Drep ebcdicPeer = WUB_UnpackDrep(kEbcdicDrep);
  uint8_t area[5];
  std::memcpy(area, ebcdic, 5);
  WUB_ConvertArray(ebcdicPeer, WUB_TO_LOCAL, area, area, 5);
  EXPECT_EQ(std::memcmp(area, "A[1]^", 5), 0);
  for (int direction : {1, 3}) {
    uint8_t target[5] = {9, 9, 9, 9, 9};
    WUB_ConvertArray(ebcdicPeer, direction, ebcdic, target, 5);
    EXPECT_EQ(std::memcmp(target, "\x09\x09\x09\x09\x09", 5), 0);
  }
  // A peer that differs only in byte order gets a plain copy.
  const uint8_t bigEndian[4] = {0x00, 0x00, 0x00, 0x01};
  uint8_t copy[5] = {};
  WUB_ConvertArray(WUB_UnpackDrep(bigEndian), WUB_TO_LOCAL, ascii, copy, 5);
  EXPECT_EQ(std::memcmp(copy, ascii, 5), 0);
  EXPECT_TRUE(WUB_NeedsConversion(WUB_UnpackDrep(bigEndian)));
  EXPECT_FALSE(WUB_NeedsConversion(WUB_UnpackDrep(WUB_LocalPackedDrep)));
}

}  // namespace
