/*
 * Checks how a request header becomes a fixed-size stored record and how that record turns back
 * into a struct. The tests start from one sample header, fill a record from it, set by hand some
 * fields the header does not supply, encode to bytes and decode again. Exact offsets are asserted,
 * so moving a field in the layout breaks these tests even if encode and decode still agree with
 * each other. The remaining cases cover input that must be refused and the comparison that
 * identifies a transaction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "wub_records.h"
#include "wub_transaction_record.h"

namespace {

// Copies the four bytes out instead of casting the pointer, so the offset needs no alignment. The
// value is read in host byte order.
uint32_t word(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}
// Reads up to the first NUL, so it suits only slots that hold a terminated string.
std::string text(const std::vector<uint8_t>& bytes, size_t offset) {
  return reinterpret_cast<const char*>(bytes.data() + offset);
}

WUB_Hdr header() {
  WUB_Hdr hdr{};
  std::strcpy(hdr.requestorBE, "SENDER_BE");
  // Exactly 24 characters are copied, without a terminator; code that reads this ID has to go by
  // length.
  std::memcpy(hdr.requestorTID, "20261229133000000000042A", 24);
  std::strcpy(hdr.receiverNotifyBE, "NOTIFY_BE");
  std::strcpy(hdr.sourceBE, "SENDER_BE");
  std::strcpy(hdr.targetBE, "RECEIVER_BE");
  std::strcpy(hdr.sourceFilename, "*.dat");
  std::strcpy(hdr.targetFilename, "in.dat");
  std::strcpy(hdr.sourcePath, "/out/box");
  std::strcpy(hdr.targetPath, "in/box");
  hdr.fileCount = 3;
  hdr.expiry = 600;
  hdr.requestFlags = WUB_TRANSACTIONAL_MODE | 0x10;
  return hdr;
}

// The mark of a set its sender gave up is the stored record's own: a
// header carrying that bit starts a set like any other, and the mark a
// record was written with reads back.
TEST(WubTransactionRecord, TheGivenUpMarkComesFromNoHeader) {
  WUB_Hdr hdr = header();
  // Filling must drop this bit while keeping the others, including 0x10.
  hdr.requestFlags |= WUB_SET_GIVEN_UP;
  WUB_TransactionRecord record;
  ASSERT_EQ(WUB_FillTransactionRecord(hdr, &record), WUB_Success);
  EXPECT_EQ(record.flags, WUB_TRANSACTIONAL_MODE | 0x10);
  record.version = 103;
  record.flags |= WUB_SET_GIVEN_UP;
  std::vector<uint8_t> bytes(WUB_TRANSACTION_RECORD_SIZE);
  WUB_EncodeTransactionRecord(record, bytes.data());
  WUB_TransactionRecord read;
  ASSERT_EQ(WUB_DecodeTransactionRecord(bytes.data(), bytes.size(), &read), WUB_Success);
  EXPECT_EQ(read.flags, WUB_TRANSACTIONAL_MODE | 0x10 | WUB_SET_GIVEN_UP);
  EXPECT_EQ(read.notifyAttempts, 0);
}

TEST(WubTransactionRecord, FieldsLandAtTheirOffsetsAndReadBack) {
  WUB_TransactionRecord record;
  ASSERT_EQ(WUB_FillTransactionRecord(header(), &record), WUB_Success);
  record.version = 103;
  record.filesPosted = 2;
  record.expireTime = 0x123456789;
  record.notifyAttempts = 2;
  std::memcpy(record.transactionTID, "OUTBOUND_TID_00000000001", 24);
  // The 0xEE filler exposes bytes the encoder leaves unwritten: the second encoding below starts
  // from zeros, so a skipped byte would differ between the two buffers.
  std::vector<uint8_t> bytes(WUB_TRANSACTION_RECORD_SIZE, 0xEE);
  WUB_EncodeTransactionRecord(record, bytes.data());

  EXPECT_EQ(word(bytes, 0), 103u);
  EXPECT_EQ(word(bytes, 4), 6u);
  EXPECT_EQ(word(bytes, 8), 1948u);
  EXPECT_EQ(word(bytes, 12), 0u);
  EXPECT_EQ(bytes[16], 2);
  EXPECT_EQ(word(bytes, 20), 600u);
  int64_t expire;
  std::memcpy(&expire, bytes.data() + 24, 8);
  EXPECT_EQ(expire, 0x123456789);
  EXPECT_EQ(word(bytes, 32), WUB_TRANSACTIONAL_MODE | 0x10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data() + 36), 24),
            "OUTBOUND_TID_00000000001");
  EXPECT_EQ(text(bytes, 60), "SENDER_BE");
  // The ID fills its slot completely, 189 + 24 = 213, where the next field starts, so it is
  // compared by length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data() + 189), 24),
            "20261229133000000000042A");
  EXPECT_EQ(text(bytes, 213), "*.dat");
  EXPECT_EQ(text(bytes, 469), "/out/box");
  EXPECT_EQ(text(bytes, 725), "SENDER_BE");
  EXPECT_EQ(text(bytes, 981), "in.dat");
  EXPECT_EQ(text(bytes, 1237), "in/box");
  EXPECT_EQ(text(bytes, 1493), "RECEIVER_BE");
  EXPECT_EQ(text(bytes, 1749), "NOTIFY_BE");
  EXPECT_EQ(text(bytes, 1878), "20261229133000000000042A");
  EXPECT_EQ(bytes[1944], 3);
  // The tries of the results notification, where a record written before
  // they were kept holds zero.
  EXPECT_EQ(bytes[1946], 2);
  EXPECT_EQ(bytes[1947], 0);

  WUB_TransactionRecord back;
  ASSERT_EQ(WUB_DecodeTransactionRecord(bytes.data(), bytes.size(), &back), WUB_Success);
  std::vector<uint8_t> again(WUB_TRANSACTION_RECORD_SIZE);
  WUB_EncodeTransactionRecord(back, again.data());
  EXPECT_EQ(again, bytes);
  EXPECT_TRUE(
      WUB_SameTrans(back.transBusinessService, back.transTID, "SENDER_BE", header().requestorTID));
}

TEST(WubTransactionRecord, NamesLongerThanTheirSlotAreRefusedNotCut) {
  struct Case {
    const char* name;
    // Returns a pointer into the header passed in, which lets one loop body edit a different field
    // for each case.
    char* (*field)(WUB_Hdr&);
  };
  const Case cases[] = {
      {"sourceFilename", [](WUB_Hdr& h) { return h.sourceFilename; }},
      {"targetFilename", [](WUB_Hdr& h) { return h.targetFilename; }},
      {"sourcePath", [](WUB_Hdr& h) { return h.sourcePath; }},
      {"targetPath", [](WUB_Hdr& h) { return h.targetPath; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WUB_Hdr hdr = header();
    // A slot is 256 bytes with its NUL, as in 213 + 256 = 469, so 255 characters is the longest
    // name that fits.
    std::memset(c.field(hdr), 'n', 255);
    c.field(hdr)[255] = 0;
    WUB_TransactionRecord record;
    ASSERT_EQ(WUB_FillTransactionRecord(hdr, &record), WUB_Success);
    c.field(hdr)[255] = 'n';
    c.field(hdr)[256] = 0;
    const char* tooLong = nullptr;
    EXPECT_EQ(WUB_FillTransactionRecord(hdr, &record, &tooLong), WUB_InvalidPath);
    // Compares addresses, not text: the reported name points into the caller's header and is valid
    // only as long as that header.
    EXPECT_EQ(tooLong, c.field(hdr));
  }
}

TEST(WubTransactionRecord, UnsoundStoredBytesAreRefused) {
  WUB_TransactionRecord record;
  ASSERT_EQ(WUB_FillTransactionRecord(header(), &record), WUB_Success);
  std::vector<uint8_t> good(WUB_TRANSACTION_RECORD_SIZE);
  WUB_EncodeTransactionRecord(record, good.data());
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Numbers are given low byte first: 0x9B, 0x07 is 1947, one less than the real length, and 4
  // posted exceeds the header's count of 3. The text cases fill the whole slot, for example 60 +
  // 129 = 189, leaving no NUL inside it.
  const std::vector<Case> cases = {
      {"record type", 4, {3, 0, 0, 0}},
      {"record length", 8, {0x9B, 0x07, 0, 0}},
      {"file count below zero", 1944, {0xFF, 0xFF}},
      {"posted above the count", 16, {4, 0}},
      {"business service without NUL", 60, std::vector<uint8_t>(129, 'b')},
      {"target path slot without NUL", 1237, std::vector<uint8_t>(256, 'p')},
      {"message id without NUL", 1878, std::vector<uint8_t>(66, 'm')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case keeps one damaged field from hiding the effect of the next.
    std::vector<uint8_t> bad = good;
    std::memcpy(bad.data() + c.offset, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(WUB_DecodeTransactionRecord(bad.data(), bad.size(), &record), WUB_InvalidMsgFormat);
  }
  EXPECT_EQ(WUB_DecodeTransactionRecord(good.data(), good.size() - 1, &record),
            WUB_InvalidMsgFormat);
  EXPECT_EQ(WUB_DecodeTransactionRecord(nullptr, 0, &record), WUB_InvalidMsgFormat);
}

TEST(WubTransactionRecord, TransComparesTheFirst128BytesAndTheWholeTID) {
  char be1[129] = {}, be2[129] = {};
  std::memset(be1, 'x', 128);
  std::memcpy(be2, be1, 128);
  uint8_t tid1[24], tid2[24];
  std::memset(tid1, '7', 24);
  std::memcpy(tid2, tid1, 24);
  EXPECT_TRUE(WUB_SameTrans(be1, tid1, be2, tid2));
  tid2[23] = '8';
  EXPECT_FALSE(WUB_SameTrans(be1, tid1, be2, tid2));
  // Restores the ID so that the last check can fail only on the name, whose index 127 is the last
  // of the 128 compared bytes.
  tid2[23] = '7';
  be2[127] = 'y';
  EXPECT_FALSE(WUB_SameTrans(be1, tid1, be2, tid2));
}

}  // namespace
