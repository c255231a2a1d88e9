#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vela_test/heap_in_use.h"
#include "yixfw320/yix_messages.h"

namespace {

const uint8_t kTid[kYixIdLength] = {'T', 'I', 'D'};

TEST(PlugInDataTest, EmptyUserDataIsSixteenBytesAndDecodesToNone) {
  yixPlugInData data(kTid, 9);
  ASSERT_EQ(0, data.setUserData(0, "ignored"));
  ASSERT_EQ(0, data.encode());
  ASSERT_EQ(16u, data.msg().size());
  EXPECT_EQ("YIXUDAT0320", std::string(reinterpret_cast<const char*>(data.msg().data())));
  EXPECT_EQ(0, data.msg()[12]);
  yixPlugInData back(kTid, 9);
  back.setMsg(data.msg().data(), data.msg().size());
  ASSERT_EQ(0, back.decode());
  EXPECT_EQ(0u, back.getUserDataLength());
  EXPECT_EQ(nullptr, back.getUserData());
  EXPECT_EQ(0, std::memcmp(back.mid(), kTid, kYixIdLength));
  EXPECT_EQ(9, back.cid()[20]);
}

// Each damaged record is refused and leaves no user data behind.
TEST(PlugInDataTest, DamagedRecordsAreRefused) {
  yixPlugInData good(kTid, 1);
  good.setUserData(3, "abc");
  good.encode();
  const std::vector<uint8_t> record = good.msg();
  std::vector<std::vector<uint8_t>> cases;
  std::vector<uint8_t> otherVersion = record;
  otherVersion[10] = '1';  // "YIXUDAT0321"
  cases.push_back(otherVersion);
  std::vector<uint8_t> longLength = record;
  longLength[12] = 4;
  cases.push_back(longLength);
  std::vector<uint8_t> trailing = record;
  trailing.push_back('!');
  cases.push_back(trailing);
  for (size_t cut = 0; cut < record.size(); ++cut)
    cases.emplace_back(record.begin(), record.begin() + static_cast<long>(cut));
  for (const auto& bytes : cases) {
    yixPlugInData data(kTid, 1);
    data.setUserData(2, "zz");
    data.setMsg(bytes.data(), bytes.size());
    EXPECT_EQ(-1, data.decode()) << bytes.size();
    EXPECT_EQ(0u, data.getUserDataLength());
  }
}

// A large piece (a whole file list) is held once, in its encoded record,
// whether it was set and encoded or read back and decoded.
TEST(PlugInDataTest, ALargePieceIsHeldOnceInItsRecord) {
  constexpr size_t kLength = 4 * 1024 * 1024;
  const std::vector<uint8_t> piece(kLength, 0x5A);
  const size_t before = vela_test::heapInUse();
  {
    yixPlugInData data(kTid, 7);
    ASSERT_EQ(0, data.setUserData(static_cast<uint32_t>(kLength), piece.data()));
    ASSERT_EQ(0, data.encode());
    EXPECT_LT(vela_test::heapInUse() - before, kLength + kLength / 4);
    ASSERT_EQ(kLength, data.getUserDataLength());
    EXPECT_EQ(0, std::memcmp(data.getUserData(), piece.data(), kLength));

    yixPlugInData back(kTid, 7);
    back.setMsg(data.msg().data(), data.msg().size());
    ASSERT_EQ(0, back.decode());
    EXPECT_LT(vela_test::heapInUse() - before, 2 * kLength + kLength / 4);
    ASSERT_EQ(kLength, back.getUserDataLength());
    EXPECT_EQ(0, std::memcmp(back.getUserData(), piece.data(), kLength));
  }
  EXPECT_LT(vela_test::heapInUse() - before, kLength / 4);
}

// Bytes taken with room for the head become the record in place; taken
// without room, they are moved and still give the same record.
TEST(PlugInDataTest, TakenBytesBecomeTheRecordInPlace) {
  constexpr size_t kLength = 100000;
  for (const bool room : {true, false}) {
    std::vector<uint8_t> bytes;
    if (room) bytes.reserve(kLength + yixPlugInData::kHeadBytes);
    bytes.resize(kLength);
    for (size_t i = 0; i < kLength; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> expected = bytes;
    const uint8_t* allocation = bytes.data();
    yixPlugInData data(kTid, 5);
    ASSERT_EQ(0, data.takeUserData(std::move(bytes)));
    if (room) {
      EXPECT_EQ(allocation, data.msg().data());
    }
    ASSERT_EQ(0, data.encode());
    yixPlugInData copied(kTid, 5);
    ASSERT_EQ(0, copied.setUserData(static_cast<uint32_t>(kLength), expected.data()));
    ASSERT_EQ(0, copied.encode());
    EXPECT_TRUE(data.msg() == copied.msg()) << room;
    ASSERT_EQ(kLength, data.getUserDataLength());
    EXPECT_EQ(0, std::memcmp(data.getUserData(), expected.data(), kLength));
  }
}

// Bytes set over a decoded record are not taken for its user data.
TEST(PlugInDataTest, BytesSetOverARecordAreNoUserDataUntilDecoded) {
  yixPlugInData data(kTid, 3);
  ASSERT_EQ(0, data.setUserData(5, "hello"));
  const uint8_t shorter[] = {1, 2, 3};
  data.setMsg(shorter, sizeof shorter);
  EXPECT_EQ(0u, data.getUserDataLength());
  EXPECT_EQ(nullptr, data.getUserData());
}

}  // namespace
