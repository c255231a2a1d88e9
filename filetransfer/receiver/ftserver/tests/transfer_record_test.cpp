// The stored transfer record: every field at its place in the 3,976 bytes,
// a round trip of a filled record, and the refusal of what is not one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "wub_transfer_record.h"

namespace {

// Reads four bytes in the machine's own byte order, so the expectations below hold for a record
// laid out in that order. Copying avoids reading a byte buffer through a pointer of another type.
uint32_t word(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

int16_t half(const uint8_t* at) {
  int16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

// A record with recognisable values in its fields. Neighbouring counters differ, such as 70000,
// 69000, 68000 and 67000, so two fields written in each other's place show up. Fields not set here
// stay zero from the initialiser.
WUB_TransferRecord filled() {
  WUB_TransferRecord r{};
  r.version = WUB_TRANSFER_RECORD_VERSION;
  r.recordType = WUB_TRANSFER_RECORD_TYPE;
  r.recordLength = WUB_TRANSFER_RECORD_SIZE;
  r.totalDatagrams = 8;
  std::strcpy(r.fileDescriptor.sourceBE, "SENDER");
  std::strcpy(r.fileDescriptor.targetFilename, "out.dat");
  std::strcpy(r.fileDescriptor.targetPath, "sub/dir");
  std::memset(r.fileDescriptor.targetPassword, 0x41, 20);
  // Set only so that the round trip test has something to search for; without it, the absence of
  // the source password would prove nothing.
  std::strcpy(r.fileDescriptor.sourcePassword, "never-stored");
  r.fileDescriptor.flags = 0x40000400;
  r.fileDescriptor.fileSize = 123456;
  r.fileDescriptor.fileSpecHandle = 77;
  r.extendedFileDescriptor.flags = 0x40000000;
  r.extendedFileDescriptor.codepage = 1047;
  std::strcpy(r.extendedFileDescriptor.os390Parms.allocDsOrg, "PO");
  r.extendedFileDescriptor.os390Parms.allocLrecl = 80;
  r.fileStats = {4096, 1700000000};
  // Each TID text is exactly 24 characters and fills its field with no NUL after it. That is why
  // these are copied and compared by length, while the names are handled as C strings.
  std::memcpy(r.requestTID, "REQUESTTID-0123456789abc", 24);
  std::strcpy(r.trans.businessService, "SENDINGSERVICE");
  std::memcpy(r.trans.tid, "TRANSTID-0123456789abcde", 24);
  std::memcpy(r.datagramStorageTID, "STORAGETID-0123456789abc", 24);
  std::memcpy(r.datagramTID, "DATAGRAMTID-0123456789ab", 24);
  std::memcpy(r.clientTID, "CLIENTTID-0123456789abcd", 24);
  r.requestTimestamp = 0x11223344;
  r.transferStatus = 103;
  r.totalDataMessagesReceived = 7;
  r.totalDataBytesReceived = 70000;
  r.totalDataBytesWritten = 69000;
  r.totalInputBytesProcessed = 68000;
  r.eofPosition = 67000;
  r.lastCompletedMsgNumber = 6;
  r.serverFlags = WUB_SRV_REQUEST_RECEIVED | WUB_SRV_RESTARTED;
  r.transactionIndex = 2;
  r.restartRecordIndex = 3;
  r.fileSpecs.fileSystem = 0x80000000;
  r.codepage = 819;
  r.extendedParameters = {0x1, 25, 0};
  std::strcpy(r.vsamAllocParms.cluster.name, "HLQ.CLUSTER");
  r.vsamAllocParms.index.secondary = 9;
  return r;
}

TEST(TransferRecord, FieldsSitAtTheirOffsets) {
  // Eight spare bytes follow the record, filled with 0xEE, so that a write running past byte 3975
  // changes the one checked at the end.
  std::vector<uint8_t> out(WUB_TRANSFER_RECORD_SIZE + 8, 0xEE);
  WUB_EncodeTransferRecord(filled(), out.data());
  const uint8_t* b = out.data();
  EXPECT_EQ(word(b + 0), 103u);
  EXPECT_EQ(word(b + 4), 3u);
  EXPECT_EQ(word(b + 8), 3976u);
  EXPECT_EQ(word(b + 12), 8u);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 16), "SENDER");
  EXPECT_EQ(word(b + 3248), 4096u);
  EXPECT_EQ(0, std::memcmp(b + 3256, "REQUESTTID", 10));
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 3280), "SENDINGSERVICE");
  // The TIDs follow one another without gaps: 3409 + 24 = 3433, then 3457 and 3481. The last ends
  // at 3505, and the timestamp after it starts at 3508, the next multiple of four.
  EXPECT_EQ(0, std::memcmp(b + 3409, "TRANSTID", 8));
  EXPECT_EQ(0, std::memcmp(b + 3433, "STORAGETID", 10));
  EXPECT_EQ(0, std::memcmp(b + 3457, "DATAGRAMTID", 11));
  EXPECT_EQ(0, std::memcmp(b + 3481, "CLIENTTID", 9));
  EXPECT_EQ(word(b + 3508), 0x11223344u);
  EXPECT_EQ(word(b + 3512), 103u);
  EXPECT_EQ(word(b + 3516), 7u);
  EXPECT_EQ(word(b + 3520), 70000u);
  EXPECT_EQ(word(b + 3524), 69000u);
  EXPECT_EQ(word(b + 3528), 68000u);
  EXPECT_EQ(word(b + 3532), 67000u);
  EXPECT_EQ(word(b + 3536), 6u);
  EXPECT_EQ(word(b + 3540), WUB_SRV_REQUEST_RECEIVED | WUB_SRV_RESTARTED);
  // These two are 16 bits wide and share one word, 3544 to 3547, so reading either as a word would
  // mix in the other.
  EXPECT_EQ(half(b + 3544), 2);
  EXPECT_EQ(half(b + 3546), 3);
  EXPECT_EQ(word(b + 3548), 0x80000000u);
  EXPECT_EQ(word(b + 3580), 819u);
  EXPECT_EQ(word(b + 3584), 1u);
  EXPECT_EQ(word(b + 3588), 25u);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 3592), "HLQ.CLUSTER");
  // Nothing is written past the record.
  EXPECT_EQ(b[WUB_TRANSFER_RECORD_SIZE], 0xEE);
}

TEST(TransferRecord, RoundTripsAndNeverStoresTheSourcePassword) {
  std::vector<uint8_t> out(WUB_TRANSFER_RECORD_SIZE);
  const WUB_TransferRecord original = filled();
  WUB_EncodeTransferRecord(original, out.data());
  // The record is full of NULs, so the search runs over all its bytes by length; a string search
  // would stop at the first NUL.
  EXPECT_EQ(nullptr, memmem(out.data(), out.size(), "never-stored", 12));
  WUB_TransferRecord back{};
  ASSERT_EQ(WUB_Success, WUB_DecodeTransferRecord(out.data(), out.size(), &back));
  std::vector<uint8_t> again(WUB_TRANSFER_RECORD_SIZE);
  WUB_EncodeTransferRecord(back, again.data());
  // Encoding the decoded record again compares every stored byte at once. It cannot show a field
  // that neither direction carries, hence the checks of single fields below.
  EXPECT_EQ(out, again);
  EXPECT_STREQ(back.fileDescriptor.targetPath, "sub/dir");
  EXPECT_EQ(0,
            std::memcmp(back.fileDescriptor.targetPassword, original.fileDescriptor.targetPassword,
                        sizeof back.fileDescriptor.targetPassword));
  EXPECT_EQ(back.fileDescriptor.sourcePassword[0], '\0');
  EXPECT_EQ(back.extendedFileDescriptor.codepage, 1047u);
  EXPECT_EQ(back.extendedFileDescriptor.os390Parms.allocLrecl, 80);
  EXPECT_EQ(back.vsamAllocParms.index.secondary, 9u);
  EXPECT_EQ(back.restartRecordIndex, 3);
}

TEST(TransferRecord, WhatIsNotAStoredTransferRecordIsRefused) {
  std::vector<uint8_t> good(WUB_TRANSFER_RECORD_SIZE);
  WUB_EncodeTransferRecord(filled(), good.data());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  // Each case spoils one thing in a record that is otherwise well formed. The length case changes
  // one byte of 3976, which is 0x0F88: with the low byte first it becomes 0x0F10, or 3856, while
  // the buffer keeps its full size.
  const Case cases[] = {
      {"short", [](auto& b) { b.pop_back(); }},
      {"long", [](auto& b) { b.push_back(0); }},
      {"another record type", [](auto& b) { b[4] = 6; }},
      {"another length", [](auto& b) { b[8] = 0x10; }},
      // targetFilename, 261 bytes at 535, without its NUL.
      {"a text without its end", [](auto& b) { std::memset(b.data() + 535, 'x', 261); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next, so a refusal can be put
    // down to that case alone.
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    WUB_TransferRecord out{};
    EXPECT_EQ(WUB_InvalidMsgFormat, WUB_DecodeTransferRecord(bad.data(), bad.size(), &out))
        << c.what;
  }
  // No buffer at all must give the same error as a malformed one.
  WUB_TransferRecord out{};
  EXPECT_EQ(WUB_InvalidMsgFormat, WUB_DecodeTransferRecord(nullptr, 0, &out));
}

}  // namespace
