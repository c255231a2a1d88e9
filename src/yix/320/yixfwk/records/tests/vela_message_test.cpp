#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/tests/record_test_support.h"
#include "yixfw320/yix_messages.h"

namespace {

std::vector<uint8_t> encoded(yixVelaMessage& message) {
  EXPECT_EQ(0, message.encode());
  return message.msg();
}

int decodeBytes(const std::vector<uint8_t>& bytes) {
  yixVelaMessage message;
  message.setMsg(bytes.data(), bytes.size());
  return message.decode();
}

// Offset of the theme's length word in a record without service name.
size_t themeWordOffset(size_t dataLength) { return 72 + dataLength; }

TEST(VelaMessageTest, EmptyMessageIsTwoHundredSixtyBytes) {
  yix_test::FixedClock clock;
  yixVelaMessage message;
  EXPECT_EQ(-2, message.getPersistence());
  EXPECT_EQ(-1, message.getExpiry());
  EXPECT_EQ(-2, message.getCodePage());
  EXPECT_EQ(1088683205, message.getCreationTime().Seconds);
  std::vector<uint8_t> bytes = encoded(message);
  ASSERT_EQ(260u, bytes.size());
  EXPECT_EQ("YIXRMSG0320", std::string(reinterpret_cast<const char*>(bytes.data())));
  yixVelaMessage back;
  back.setMsg(bytes.data(), bytes.size());
  ASSERT_EQ(0, back.decode());
  EXPECT_EQ(nullptr, back.getService());
  EXPECT_EQ(nullptr, back.getData());
  EXPECT_EQ(0, back.getETESize());
  EXPECT_EQ(0, back.getILSSize());
  EXPECT_EQ(-2, back.getPersistence());
}

TEST(VelaMessageTest, ServiceNameAddsItsLengthAndNul) {
  for (const char* service : {"", "Q", "SERVICE.NAME"}) {
    yixVelaMessage message;
    message.setVelaMsg(yixPlugInRequest, nullptr, 0, service);
    const size_t length = std::strlen(service);
    EXPECT_EQ(260u + (length ? length + 1 : 0), encoded(message).size()) << service;
    yixVelaMessage back;
    back.setMsg(message.msg().data(), message.msg().size());
    ASSERT_EQ(0, back.decode());
    if (length == 0)
      EXPECT_EQ(nullptr, back.getService());
    else
      EXPECT_STREQ(service, back.getService());
  }
}

// A full record is refused when cut at any byte, when its eye-catcher
// carries another version, and when a length word points past its end.
TEST(VelaMessageTest, DamagedRecordsAreRefused) {
  std::vector<uint8_t> golden = yix_test::readGolden("records/tests/golden/vela_message.bin");
  ASSERT_FALSE(golden.empty());
  ASSERT_EQ(0, decodeBytes(golden));
  for (size_t cut = 0; cut < golden.size(); ++cut)
    EXPECT_EQ(-1, decodeBytes({golden.begin(), golden.begin() + static_cast<long>(cut)})) << cut;

  std::vector<uint8_t> version = golden;
  version[10] = '1';
  EXPECT_EQ(-1, decodeBytes(version));

  yixVelaMessage plain;
  plain.setVelaMsg(yixPlugInRequest, "abcd", 4, nullptr);
  std::vector<uint8_t> bytes = encoded(plain);
  const size_t themeWord = themeWordOffset(4);
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  for (const Case& c :
       {Case{"data length", 16, 5}, Case{"data length", 16, 0xFFFFFFF0},
        Case{"service length", 68 + 4, 200}, Case{"theme length", themeWord, 300},
        Case{"theme length", themeWord, 0xFFFFFFFF}, Case{"inline size", bytes.size() - 8, 4},
        Case{"end-to-end size", bytes.size() - 4, 8}}) {
    std::vector<uint8_t> damaged = bytes;
    for (int i = 0; i < 4; ++i) damaged[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
    EXPECT_EQ(-1, decodeBytes(damaged)) << c.what << " " << c.value;
  }
  bytes.push_back(0);
  EXPECT_EQ(-1, decodeBytes(bytes)) << "trailing byte";
}

TEST(VelaMessageTest, ThemeSectionPastTheThemeIsRefused) {
  std::vector<uint8_t> theme = yix_test::themeBytes({{1, std::vector<uint8_t>(24, 'T')}});
  yixVelaCommonData data;
  ASSERT_EQ(0, data.setBytes(theme.data(), static_cast<uint32_t>(theme.size())));
  std::vector<uint8_t> longSection = theme;
  longSection[16 + 12] = 28;  // the section claims 28 bytes, 24 follow
  EXPECT_EQ(-1, data.setBytes(longSection.data(), static_cast<uint32_t>(longSection.size())));
  std::vector<uint8_t> moreSections = theme;
  moreSections[8] = 2;
  EXPECT_EQ(-1, data.setBytes(moreSections.data(), static_cast<uint32_t>(moreSections.size())));
  EXPECT_EQ(-1, data.setBytes(theme.data(), 8));
  EXPECT_TRUE(data.bytes().empty());

  yixVelaMessage message;
  ASSERT_EQ(0, message.theme().setBytes(theme.data(), static_cast<uint32_t>(theme.size())));
  std::vector<uint8_t> bytes = encoded(message);
  bytes[themeWordOffset(0) + 4 + 16 + 12] = 200;
  EXPECT_EQ(-1, decodeBytes(bytes));
}

struct ReceivedCase {
  int32_t type;
  uint32_t status;
  yix_cid_type kind;
};

class ReceivedKindTest : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedKindTest, KindComesFromTypeAndStatus) {
  yixVelaMessage message;
  message.setVelaMsg(yixPlugInResponse, nullptr, 0, nullptr);
  PYLMSG_3 m{};
  m.MsgType = GetParam().type;
  m.Status = GetParam().status;
  ASSERT_EQ(0, message.decodeVelaData(0, &m, true));
  EXPECT_EQ(GetParam().kind, message.getVelaMsgType());
  EXPECT_EQ(GetParam().kind, message.cid()[20]);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReceivedKindTest,
    ::testing::Values(ReceivedCase{PYLMSGTYPE_DATAGRAM, PYLMSGSTATUS_RESPONSE_ALLOWED,
                                   yixServerRequest},
                      ReceivedCase{PYLMSGTYPE_DATAGRAM, 0, yixServerDatagram},
                      ReceivedCase{PYLMSGTYPE_REQUEST, 0, yixServerRequest},
                      ReceivedCase{PYLMSGTYPE_RESPONSE, 0, yixClientResponse},
                      ReceivedCase{PYLMSGTYPE_NOTIFY_RESPONSE, 0, yixClientResponse},
                      ReceivedCase{64, 0, yixPlugInResponse}));

TEST(VelaMessageTest, ReceivedFieldsAndFormatNumber) {
  char body[] = "payload";
  PYLMSG_3 m{};
  m.MsgType = PYLMSGTYPE_REQUEST;
  m.Format = 5;
  m.Persistence = 2;
  m.Priority = 4;
  m.BackoutCount = 3;
  m.TimeStamp = {100, 7};
  m.Expiry = 60;
  m.CodePage = 850;
  std::memset(m.MsgId, 'M', sizeof m.MsgId);
  m.MsgLen = 7;
  m.MsgBuffer = PYLBUFFER{0, sizeof body, body};
  yixVelaMessage message;
  ASSERT_EQ(0, message.decodeVelaData(0, &m, false));
  EXPECT_STREQ("pylMsg00000005", reinterpret_cast<const char*>(message.getVelaMsgFormat()));
  EXPECT_EQ(0, message.getPersistence());
  EXPECT_EQ(4, message.getPriority());
  EXPECT_EQ(3u, message.getBackOutCount());
  EXPECT_EQ(100, message.getMessageTime().Seconds);
  EXPECT_EQ('M', message.getVelaMID()[23]);
  // The caller's own buffer is copied, never taken over.
  ASSERT_EQ(7u, message.getSize());
  EXPECT_NE(static_cast<void*>(body), message.getData());
  EXPECT_EQ(static_cast<void*>(body), m.MsgBuffer.pBuffer);

  m.Format = PYLFMT_BY_NAME;
  std::memset(m.FormatName, 'F', sizeof m.FormatName);
  ASSERT_EQ(0, message.decodeVelaData(0, &m, true));
  EXPECT_EQ(std::string(132, 'F'),
            std::string(reinterpret_cast<const char*>(message.getVelaMsgFormat()), 132));

  m.MsgLen = 9;  // past the buffer
  EXPECT_EQ(-1, message.decodeVelaData(0, &m, true));
  m.MsgLen = -1;
  EXPECT_EQ(-1, message.decodeVelaData(0, &m, true));
}

TEST(VelaMessageTest, PutSideKeepsPersistenceAndLendsTheData) {
  yixVelaMessage message;
  message.setVelaMsg(yixPlugInRequest, "abc", 3, "S");
  PYLMSG_3 m{};
  m.Format = PYLFMT_STRING;
  message.encodeVelaData(0, &m);
  EXPECT_EQ(-2, m.Persistence);
  EXPECT_EQ(PYLFMT_STRING, m.Format);
  EXPECT_EQ(3, m.MsgLen);
  EXPECT_EQ(message.getData(), m.MsgBuffer.pBuffer);
  EXPECT_EQ(0u, m.MsgBuffer.Status);
  uint8_t format[kYixFormatNameSize] = {'X'};
  message.setVelaMsgFormat(format);
  message.encodeVelaData(0, &m);
  EXPECT_EQ(PYLFMT_BY_NAME, m.Format);
  EXPECT_EQ('X', m.FormatName[0]);
}

// An adopted block lends the put its room past the data; the stored record,
// a copy and a replaced block know only the data.
TEST(VelaMessageTest, AnAdoptedBlockLendsItsRoomToThePutOnly) {
  yixVelaMessage message;
  message.setVelaMsg(yixPlugInResponse, nullptr, 0, nullptr);
  auto* block = static_cast<char*>(std::malloc(64));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcde", 5);
  message.adoptData(block, 5, 64);
  EXPECT_EQ(5u, message.getSize());
  EXPECT_EQ(64u, message.getRoom());
  PYLMSG_3 m{};
  message.encodeVelaData(0, &m);
  EXPECT_EQ(5, m.MsgLen);
  EXPECT_EQ(64u, m.MsgBuffer.BufLen);
  EXPECT_EQ(static_cast<void*>(block), m.MsgBuffer.pBuffer);
  // A message holding the same data plainly, made with the same moments of
  // creation (both records carry them to the millisecond).
  yixVelaMessage plain(&message);
  plain.setData("abcde", 5);
  EXPECT_EQ(encoded(plain), encoded(message));
  yixVelaMessage copy(&message);
  EXPECT_EQ(5u, copy.getRoom());
  EXPECT_EQ(0, std::memcmp(copy.getData(), "abcde", 5));
  message.setData("xy", 2);
  EXPECT_EQ(2u, message.getRoom());
  // A room smaller than the data is no room.
  auto* tight = static_cast<char*>(std::malloc(4));
  ASSERT_NE(tight, nullptr);
  message.adoptData(tight, 4, 2);
  EXPECT_EQ(4u, message.getRoom());
}

TEST(VelaMessageTest, NoThemeBuildsNothingEvenWithEndToEndItems) {
  yixVelaMessage message;
  const uint8_t item[] = {1, 2, 3};
  message.addETEInfo(item, 3);
  HTHEME theme = 0;
  EXPECT_EQ(0, message.encodeVelaTheme(0, &theme, true, message.getETEArray()));
  EXPECT_EQ(0u, theme);
  EXPECT_EQ(0, message.decodeVelaTheme(0, 0));
  EXPECT_TRUE(message.theme().bytes().empty());
}

TEST(VelaMessageTest, SideDataNeedsAnArrayAndCopiesAreDeep) {
  yixVelaMessage message;
  const uint8_t* bytes;
  uint32_t length;
  EXPECT_EQ(-1, message.getILSData(5, &bytes, &length));
  EXPECT_EQ(-1, message.getETEInfo(0, &bytes, &length));
  EXPECT_EQ(-1, message.addILSData(5, reinterpret_cast<const uint8_t*>("x"), 0));
  message.addILSData(5, reinterpret_cast<const uint8_t*>("abc"), 3);
  message.setVelaMsg(yixPlugInResponse, "data", 4, "SVC");
  message.setNotify(true);
  const uint8_t tid[kYixIdLength] = {1};
  message.setTID(tid);
  std::vector<uint8_t> theme = yix_test::goldenTheme();
  message.theme().setBytes(theme.data(), static_cast<uint32_t>(theme.size()));

  yixVelaMessage copy(&message);
  EXPECT_EQ(0, copy.getTID()[0]);
  EXPECT_TRUE(copy.theme().bytes().empty());
  EXPECT_STREQ("SVC", copy.getService());
  EXPECT_EQ(1u, copy.getFlag());
  EXPECT_EQ(yixPlugInResponse, copy.getVelaMsgType());
  ASSERT_EQ(0, copy.getILSData(5, &bytes, &length));
  EXPECT_EQ(3u, length);
  message.setVelaMsg(yixPlugInRequest, nullptr, 0, nullptr);
  ASSERT_EQ(4u, copy.getSize());
  EXPECT_EQ(0, std::memcmp(copy.getData(), "data", 4));
  copy.setNotify(false);
  EXPECT_EQ(0u, copy.getFlag());
}

}  // namespace
