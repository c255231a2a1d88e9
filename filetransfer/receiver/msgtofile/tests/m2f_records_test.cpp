/*
 * Checks the message-to-file checkpoint's stored form and the numbering of output files. The
 * checkpoint tests encode a record, inspect raw bytes at literal offsets, then decode them, so a
 * layout shift shows even where encoder and decoder agree with each other. The filename tests
 * parse a pattern first, then ask it for names, its limit and the next counter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "wub_m2f_checkpoint.h"
#include "wub_m2f_filename.h"

namespace {

// Reads four bytes in host order; memcpy avoids the alignment and aliasing rules a pointer cast
// would break.
uint32_t m2fWord(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST(WubM2FCheckpoint, FieldsLandAtTheirOffsetsAndReadBack) {
  WUB_M2FCheckpoint record;
  record.filenameCounter = 7;
  record.serverFlags = WUB_M2F_APPEND_RESTART;
  std::strcpy(record.targetFilename, "out###.dat");
  std::strcpy(record.constructedFilename, "out007.dat");
  std::strcpy(record.targetPath, "/var/m2f");
  // Exactly 24 characters are copied, without a NUL, so the check further down builds its string
  // with an explicit length.
  std::memcpy(record.currentDatagramTID, "202612291330000000000099", 24);
  record.currentMessageDataLength = 11;
  record.currentMessageCount = 3;
  record.totalMessageCount = 33;
  record.totalDataBytesWritten = 4096;
  record.fileSystem = 0x80000000;
  // The 0xEE fill makes a byte the encoder leaves untouched visible: the bytes that belong to no
  // field must come out as 0.
  std::vector<uint8_t> bytes(WUB_M2F_CHECKPOINT_SIZE, 0xEE);
  WUB_EncodeM2FCheckpoint(record, bytes.data());
  // Offsets 12, 1624 and 1648 lie outside the fields; 1572 and 1576 are the file size and
  // timestamp, left at their defaults.
  const std::pair<size_t, uint32_t> words[] = {{0, 103},
                                               {4, 4},
                                               {8, 1652},
                                               {12, 0},
                                               {16, 7},
                                               {20, WUB_M2F_APPEND_RESTART},
                                               {1572, 0},
                                               {1576, 0},
                                               {1604, 11},
                                               {1608, 3},
                                               {1612, 33},
                                               {1616, 4096},
                                               {1620, 0x80000000u},
                                               {1624, 0},
                                               {1648, 0}};
  for (const auto& [offset, value] : words) EXPECT_EQ(m2fWord(bytes, offset), value) << offset;
  EXPECT_STREQ(reinterpret_cast<char*>(bytes.data() + 24), "out###.dat");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes.data() + 285), "out007.dat");
  EXPECT_STREQ(reinterpret_cast<char*>(bytes.data() + 546), "/var/m2f");
  // The path takes 1025 bytes from 546, ending at 1570; one padding byte brings the next number to
  // 1572.
  EXPECT_EQ(bytes[1571], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data() + 1580), 24),
            "202612291330000000000099");

  WUB_M2FCheckpoint back;
  ASSERT_EQ(WUB_DecodeM2FCheckpoint(bytes.data(), bytes.size(), &back), WUB_Success);
  // This buffer starts as zeros, not 0xEE, so equality also shows that the output doesn't depend
  // on what the buffer held.
  std::vector<uint8_t> again(WUB_M2F_CHECKPOINT_SIZE);
  WUB_EncodeM2FCheckpoint(back, again.data());
  EXPECT_EQ(again, bytes);
}

TEST(WubM2FCheckpoint, UnsoundStoredBytesAreRefused) {
  std::vector<uint8_t> good(WUB_M2F_CHECKPOINT_SIZE);
  WUB_EncodeM2FCheckpoint(WUB_M2FCheckpoint{}, good.data());
  WUB_M2FCheckpoint record;
  EXPECT_EQ(WUB_DecodeM2FCheckpoint(good.data(), good.size() - 1, &record), WUB_InvalidMsgFormat);
  // Offset and full width of each text: filling the whole width leaves no room for its NUL.
  const std::pair<size_t, size_t> texts[] = {{24, 261}, {285, 261}, {546, 1025}};
  for (const auto& [offset, width] : texts) {
    std::vector<uint8_t> bad = good;
    std::memset(bad.data() + offset, 'a', width);
    EXPECT_EQ(WUB_DecodeM2FCheckpoint(bad.data(), bad.size(), &record), WUB_InvalidMsgFormat)
        << offset;
  }
  std::vector<uint8_t> bad = good;
  // The stored length 1652 is 0x674; clearing its low byte, first on a little-endian host, leaves
  // 0x600, which is 1536.
  bad[8] = 0;
  EXPECT_EQ(WUB_DecodeM2FCheckpoint(bad.data(), bad.size(), &record), WUB_InvalidMsgFormat);
  // Another version decodes: the server reports and ignores it.
  bad = good;
  bad[0] = 102;
  ASSERT_EQ(WUB_DecodeM2FCheckpoint(bad.data(), bad.size(), &record), WUB_Success);
  EXPECT_EQ(record.version, 102u);
}

TEST(WubM2FFilename, CounterRunsGiveNumberedNames) {
  struct Case {
    const char* configured;
    uint32_t counter;
    const char* expected;
    uint32_t limit;
  };
  // The first run of # is replaced, padded with zeros to its width but never cut: 1000 in ###
  // gives four digits. The limit is the largest number of that width, 0 without a run. Nine digits
  // still fit uint32_t; 9999999999 would not.
  const Case cases[] = {
      {"out###.dat", 1, "out001.dat", 999},
      {"out###.dat", 999, "out999.dat", 999},
      {"out###.dat", 1000, "out1000.dat", 999},
      {"#", 5, "5", 9},
      {"a#b##c", 3, "a3b##c", 9},
      {"plain.dat", 42, "plain.dat", 0},
      {"n#########", 123456789, "n123456789", 999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured);
    WUB_M2FFilename name;
    ASSERT_EQ(name.parse(c.configured), WUB_Success);
    EXPECT_EQ(name.construct(c.counter), c.expected);
    EXPECT_EQ(name.limit(), c.limit);
  }
}

// Past the limit the counter restarts at 1, not 0, so 999 is followed by out001.dat again.
TEST(WubM2FFilename, CounterGoesBackToOneAfterItsLimit) {
  WUB_M2FFilename name;
  ASSERT_EQ(name.parse("out###.dat"), WUB_Success);
  EXPECT_EQ(name.next(1), 2u);
  EXPECT_EQ(name.next(998), 999u);
  EXPECT_EQ(name.next(999), 1u);
  EXPECT_EQ(name.construct(name.next(999)), "out001.dat");
}

TEST(WubM2FFilename, RunLongerThanNineIsRefused) {
  WUB_M2FFilename name;
  EXPECT_EQ(name.parse("n##########.dat"), WUB_InvalidLDAPParameterValue);
  // A refused pattern must not leave the object looking as if it had a counter.
  EXPECT_FALSE(name.counted());
}

}  // namespace
