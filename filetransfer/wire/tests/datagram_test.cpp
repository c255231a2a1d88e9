#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wire_test_support.h"
#include "wub_translate.h"

namespace {

using wub_test::requestHeader;

constexpr size_t kDataOffset = WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE;

// A datagram message whose records carry the given texts; a length below 0
// writes that record with recordLength 0.
struct Datagram {
  std::vector<uint8_t> bytes;
  WUB_Hdr hdr;
};

Datagram datagram(const std::vector<std::string>& pieces, size_t zeroLengthAt = SIZE_MAX) {
  WUB_Translate t;
  Datagram d;
  d.hdr = requestHeader(WUB_MSG_DATAGRAM);
  d.bytes.resize(kDataOffset);
  t.translateOutputMsgHdr(&d.hdr, d.bytes.data());
  WUB_FileDescriptor fd{};
  fd.fileSize = 100;
  t.translateOutputFileDescriptorMsg(&fd, d.bytes.data() + WUB_FILE_DESCRIPTOR_OFFSET);
  WUB_DataDescriptor dd{1, static_cast<uint16_t>(pieces.size()), kDataOffset, 0, 0};
  t.translateOutputDataMsg(&dd, d.bytes.data() + WUB_DATA_DESCRIPTOR_OFFSET);
  uint32_t fileOffset = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    uint32_t length = static_cast<uint32_t>(piece.size());
    WUB_DataRecord dr{i == zeroLengthAt ? 0 : 40 + length, fileOffset, length, 0};
    size_t at = d.bytes.size();
    d.bytes.resize(at + 40 + length);
    t.translateOutputDataRecordMsg(&d.hdr, &dr, d.bytes.data() + at);
    std::memcpy(d.bytes.data() + at + 40, piece.data(), length);
    fileOffset += length;
  }
  return d;
}

TEST(WubDatagram, RecordsAreWalkedInOrder) {
  WUB_Translate t;
  Datagram d = datagram({"alpha", "", "gamma!"});
  WUB_DataDescriptor dd;
  std::vector<WUB_DataRecordView> records;
  ASSERT_EQ(t.readDatagramRecords(&d.hdr, d.bytes.data(), d.bytes.size(), 1000, &dd, &records),
            WUB_Success);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(dd.sequence, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[2].data), 6), "gamma!");
  EXPECT_EQ(records[2].record.fileOffset, 5u);
}

TEST(WubDatagram, ZeroRecordLengthEndsTheWalk) {
  WUB_Translate t;
  Datagram d = datagram({"one", "two", "three"}, 1);
  WUB_DataDescriptor dd;
  std::vector<WUB_DataRecordView> records;
  ASSERT_EQ(t.readDatagramRecords(&d.hdr, d.bytes.data(), d.bytes.size(), 1000, &dd, &records),
            WUB_Success);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[1].data), 3), "two");
}

TEST(WubDatagram, LengthsAndOffsetsOutsideTheMessageAreRefused) {
  struct Case {
    const char* what;
    size_t offset;  // from the first data record when at or past kDataOffset
    std::string bytes;
  } cases[] = {
      {"data offset past the message", WUB_DATA_DESCRIPTOR_OFFSET + 15, "65000"},
      {"data offset inside the descriptors", WUB_DATA_DESCRIPTOR_OFFSET + 15, "00100"},
      {"more records than there are", WUB_DATA_DESCRIPTOR_OFFSET + 10, "00009"},
      {"data length past the message", kDataOffset + 20, "0000009999"},
      {"record length that disagrees", kDataOffset + 0, "0000000041"},
      {"original length over the maximum", kDataOffset + 30, "0000001001"},
  };
  WUB_Translate t;
  for (const Case& c : cases) {
    Datagram d = datagram({"abcd", "efgh"});
    std::memcpy(d.bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
    WUB_DataDescriptor dd;
    std::vector<WUB_DataRecordView> records;
    EXPECT_EQ(t.readDatagramRecords(&d.hdr, d.bytes.data(), d.bytes.size(), 1000, &dd, &records),
              WUB_InvalidMsgFormat)
        << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

TEST(WubDatagram, CancelledTransferMarksItsLastDatagram) {
  WUB_Translate t;
  WUB_DataDescriptor dd{9, 0, 0, 500, WUB_CANCELLED_DATAGRAMS};
  std::vector<uint8_t> wire(WUB_DATA_DESCRIPTOR_SIZE);
  t.translateOutputDataMsg(&dd, wire.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wire.data()) + 30, 10), "0268435455");
}

TEST(WubDatagram, DescriptorForAFileOutsideTheRequestIsRefused) {
  WUB_Translate t;
  Datagram d = datagram({"x"});
  WUB_Hdr hdr = requestHeader(WUB_MSG_DATAGRAM);
  hdr.fileCount = 2;
  hdr.fileNumber = 2;
  t.translateOutputMsgHdr(&hdr, d.bytes.data());
  WUB_Hdr back;
  EXPECT_EQ(t.translateInputMsgHdr(d.bytes.data(), d.bytes.size(), &back, true),
            WUB_InvalidMsgFormat);
  hdr.fileNumber = 1;
  t.translateOutputMsgHdr(&hdr, d.bytes.data());
  EXPECT_EQ(t.translateInputMsgHdr(d.bytes.data(), d.bytes.size(), &back, true), WUB_Success);
}

}  // namespace
