#include <gtest/gtest.h>

#include <cstring>

#include "records/tests/record_test_support.h"
#include "yixfw320/yix_messages.h"

namespace {

// The message of vela_message.bin, built through the setters.
void fillGoldenMessage(yixVelaMessage& message) {
  const char data[] = "hello";
  message.setVelaMsg(yixPlugInDatagram, data, 5, "SVC.IN");
  message.setNotify(true);
  uint8_t mid[kYixIdLength];
  for (size_t i = 0; i < sizeof mid; ++i) mid[i] = static_cast<uint8_t>(i + 1);
  uint8_t cid[kYixIdLength];
  std::memset(cid, 'C', sizeof cid);
  message.setVelaMID(mid);
  message.setVelaCID(cid);
  std::vector<uint8_t> theme = yix_test::goldenTheme();
  ASSERT_EQ(0, message.theme().setBytes(theme.data(), static_cast<uint32_t>(theme.size())));
  message.setBackOutCount(2);
  message.setPriority(3);
  message.setPersistence(1);
  message.setStatus(4);
  uint8_t format[kYixFormatNameSize] = {};
  std::memcpy(format, "pylMsg00000002", 14);
  message.setVelaMsgFormat(format);
  message.setExpiry(-1);
  message.setCodePage(1252);
  const uint8_t abc[] = {'a', 'b', 'c'};
  ASSERT_EQ(0, message.addILSData(5, abc, 3));
  const uint8_t xy[] = {'x', 'y'};
  ASSERT_EQ(0, message.addETEInfo(xy, 2));
}

TEST(RecordGoldenTest, VelaMessageRecordIsWrittenAndReadByteForByte) {
  yix_test::FixedClock clock;
  std::vector<uint8_t> golden = yix_test::readGolden("records/tests/golden/vela_message.bin");
  ASSERT_EQ(529u, golden.size());

  yixVelaMessage written;
  fillGoldenMessage(written);
  ASSERT_EQ(0, written.encode());
  EXPECT_EQ(golden, written.msg());

  yixVelaMessage read;
  read.setMsg(golden.data(), golden.size());
  ASSERT_EQ(0, read.decode());
  EXPECT_EQ(1u, read.getFlag());
  ASSERT_EQ(5u, read.getSize());
  EXPECT_EQ(0, std::memcmp(read.getData(), "hello", 5));
  EXPECT_STREQ("SVC.IN", read.getService());
  EXPECT_EQ(yixPlugInDatagram, read.getVelaMsgType());
  EXPECT_EQ(1088683205, read.getCreationTime().Seconds);
  EXPECT_EQ(250, read.getCreationTime().Millisecs);
  EXPECT_EQ(2u, read.getBackOutCount());
  EXPECT_EQ(1252, read.getCodePage());
  EXPECT_EQ(-1, read.getExpiry());
  EXPECT_EQ(1, read.getILSSize());
  EXPECT_EQ(1, read.getETESize());
  char name[kYixBusinessNameSize];
  ASSERT_TRUE(read.theme().getVelaBusiness(true, name));
  EXPECT_STREQ("BSvc", name);
  ASSERT_TRUE(read.theme().getVelaBusiness(false, name));
  EXPECT_STREQ("BComp", name);
  ASSERT_EQ(0, read.encode());
  EXPECT_EQ(golden, read.msg());
}

TEST(RecordGoldenTest, PlugInDataRecordIsWrittenAndReadByteForByte) {
  std::vector<uint8_t> golden = yix_test::readGolden("records/tests/golden/plugin_data.bin");
  const uint8_t tid[kYixIdLength] = {7};
  yixPlugInData written(tid, 3);
  ASSERT_EQ(0, written.setUserData(4, "DATA"));
  ASSERT_EQ(0, written.encode());
  EXPECT_EQ(golden, written.msg());

  yixPlugInData read(tid, 3);
  read.setMsg(golden.data(), golden.size());
  ASSERT_EQ(0, read.decode());
  ASSERT_EQ(4u, read.getUserDataLength());
  EXPECT_EQ(0, std::memcmp(read.getUserData(), "DATA", 4));
  EXPECT_EQ(3, read.cid()[20]);
}

}  // namespace
