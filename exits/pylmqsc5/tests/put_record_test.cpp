// A put's record turned into the exit's message: the clock is read once,
// and its time stamps both the put and a new message identifier.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "oslayer/clock.h"
#include "transport_records.h"

namespace {

using namespace mqsc;

class PutRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    osl::setClockForTesting([this] {
      ++reads_;
      return osl::WallTime{1767225600, 123};
    });
  }
  void TearDown() override { osl::setClockForTesting({}); }
  int reads_ = 0;
};

uint64_t big64(const uint8_t* at) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = value << 8 | at[i];
  return value;
}

TEST_F(PutRecord, OneClockReadStampsThePutAndItsNewIdentifier) {
  const char data[] = "payload";
  PYLXPUTREC record{};
  record.Data = const_cast<char*>(data);
  record.DataLength = sizeof data - 1;
  const PutMessage message = messageOfPut(nullptr, record);
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(message.putMillis, int64_t{1767225600123});
  EXPECT_EQ(std::memcmp(message.msgId.data(), "PMQC", 4), 0);
  EXPECT_EQ(big64(&message.msgId[12]), uint64_t{1767225600123});
  EXPECT_EQ(message.data.size(), sizeof data - 1);
  EXPECT_EQ(message.data.data(), reinterpret_cast<const uint8_t*>(data));  // viewed, not copied

  // An identifier the caller gives is kept; the clock is read all the same.
  PYLPUTOPT options{};
  options.Options = PYLPOPT_MSGID;
  std::memset(options.MsgId, 0x5A, sizeof options.MsgId);
  const PutMessage given = messageOfPut(&options, record);
  EXPECT_EQ(reads_, 2);
  EXPECT_EQ(given.msgId[0], 0x5A);
  EXPECT_EQ(given.putMillis, int64_t{1767225600123});
}

}  // namespace
