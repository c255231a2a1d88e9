#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

}  // namespace
