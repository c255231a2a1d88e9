// The exception trailer written and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/buffer_blocks.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/tests/ems_test_support.h"

namespace pyl::test {
namespace {

std::string hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

class EmsTrailer : public CoreTest {
 protected:
  // Reads the trailer at the end of bytes into out; the data length left.
  int32_t read(const std::string& bytes, PYLEXCEPTION& out, uint32_t& length) {
    length = static_cast<uint32_t>(bytes.size());
    return pylCoreGetEMSInfo(0, bytes.data(), &length, &out);
  }
};

TEST_F(EmsTrailer, EveryPartTravelsAndTheTrailerComesOff) {
  std::string user = "user data";
  const PYLEXCEPTION sent = sampleException(user);
  const std::string bytes = withTrailer("payload", sent);
  PYLEXCEPTION got = emptyException();
  uint32_t length = 0;
  ASSERT_EQ(read(bytes, got, length), 1) << mainError().returnCode;
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(got.ExceptionFlags, sent.ExceptionFlags);
  EXPECT_EQ(got.TimeStamp.Seconds, sent.TimeStamp.Seconds);
  EXPECT_EQ(got.TimeStamp.Millisecs, sent.TimeStamp.Millisecs);
  EXPECT_EQ(std::memcmp(&got.VelaConfData, &sent.VelaConfData, sizeof got.VelaConfData), 0);
  EXPECT_EQ(std::memcmp(&got.SystemConfData, &sent.SystemConfData, sizeof got.SystemConfData), 0);
  EXPECT_EQ(std::memcmp(&got.ErrorData, &sent.ErrorData, sizeof got.ErrorData), 0);
  ASSERT_EQ(got.UserData.UserBufLen, 9);
  EXPECT_EQ(got.UserData.UserBuf.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(std::string(static_cast<char*>(got.UserData.UserBuf.pBuffer), 9), user);
  pylBufferRelease(0, got.UserData.UserBuf.pBuffer);
}

TEST_F(EmsTrailer, EveryUserDataByteComesBackAsSent) {
  std::string user(256, '\0');
  for (size_t i = 0; i < user.size(); ++i) user[i] = static_cast<char>(i);
  const PYLEXCEPTION sent = sampleException(user);
  const std::string wire = withTrailer("", sent);
  // A peer reads 0xDA and the line feed 0x0A as the two EBCDIC line feeds.
  const size_t userAt = wire.size() - PYLEMS_END_LENGTH - user.size();
  EXPECT_EQ(static_cast<uint8_t>(wire[userAt + 0xDA]), 0x15);
  EXPECT_EQ(static_cast<uint8_t>(wire[userAt + 0x0A]), 0x25);
  PYLEXCEPTION got = emptyException();
  uint32_t length = 0;
  ASSERT_EQ(read(wire, got, length), 1) << mainError().returnCode;
  ASSERT_EQ(got.UserData.UserBufLen, 256);
  EXPECT_EQ(std::string(static_cast<char*>(got.UserData.UserBuf.pBuffer), 256), user);
  pylBufferRelease(0, got.UserData.UserBuf.pBuffer);
}

TEST_F(EmsTrailer, HeaderAndEndBlockAreHexTextInTheWireCode) {
  std::string user = "u";
  const PYLEXCEPTION sent = sampleException(user);
  const std::string wire = withTrailer("abc", sent);
  uint32_t size = 0;
  pylCoreEMSTrailerSize(0, &sent, &size);
  ASSERT_EQ(wire.size(), 3 + size);
  const std::string trailer = localForm(wire.substr(3));
  EXPECT_EQ(trailer.substr(0, 4), "00AC");
  EXPECT_EQ(trailer.substr(4, 4), hex4(size - PYLEMS_END_LENGTH));  // header and texts
  EXPECT_EQ(trailer.substr(164, 8), "00000003");  // the bytes in front of the trailer
  EXPECT_EQ(trailer.substr(trailer.size() - 24, 4), "001F");
  EXPECT_EQ(trailer.substr(trailer.size() - 20, 4), hex4(size));
  EXPECT_EQ(trailer.substr(trailer.size() - 16), "00180001594C454E");
  EXPECT_NE(wire.substr(wire.size() - 8), "594C454E");  // not in the local code on the wire
}

TEST_F(EmsTrailer, ErrorDataOnlyStillWritesTheNumbers) {
  std::string user;
  PYLEXCEPTION sent = sampleException(user);
  sent.ExceptionFlags = PYLEXC_ERROR_DATA;
  sent.ErrorData.Error.Status = PYLERRSTAT_MAIN;
  const std::string trailer = localForm(withTrailer("", sent));
  const size_t texts =
      std::strlen(sent.ErrorData.Error.Main.Data) + std::strlen(sent.ErrorData.QueueName);
  EXPECT_EQ(trailer.size(), PYLEMS_FIXED_LENGTH + texts);
  for (size_t at : {20, 24, 28, 32, 36, 60, 64, 68, 116})
    EXPECT_EQ(trailer.substr(at, 4), "0000") << at;
  EXPECT_EQ(trailer.substr(44, 8), "00012345");
  EXPECT_EQ(trailer.substr(52, 8), "ABCDEF01");
  EXPECT_EQ(trailer.substr(72, 8), "01010000");
  EXPECT_EQ(trailer.substr(156, 8), "00000000");
}

TEST_F(EmsTrailer, NegativeNumbersKeepTheLowBitsThatFit) {
  std::string user;
  PYLEXCEPTION sent = sampleException(user);
  sent.ErrorData.Error.Main.Reason = static_cast<uint32_t>(-1);
  sent.ErrorData.Error.Main.Position = -1;
  const std::string bytes = withTrailer("", sent);
  const std::string trailer = localForm(bytes);
  EXPECT_EQ(trailer.substr(96, 8), "FFFFFFFF");
  EXPECT_EQ(trailer.substr(92, 4), "FFFF");
  PYLEXCEPTION got = emptyException();
  uint32_t length = 0;
  ASSERT_EQ(read(bytes, got, length), 1);
  EXPECT_EQ(static_cast<int32_t>(got.ErrorData.Error.Main.Reason), -1);
  EXPECT_EQ(got.ErrorData.Error.Main.Position, 65535);
  pylBufferRelease(0, got.UserData.UserBuf.pBuffer);
}

TEST_F(EmsTrailer, SubResultTextTravelsOnlyWithItsStatusBit) {
  std::string user;
  PYLEXCEPTION sent = sampleException(user);
  sent.ErrorData.Error.Status = PYLERRSTAT_MAIN;
  PYLEXCEPTION got = emptyException();
  uint32_t length = 0;
  ASSERT_EQ(read(withTrailer("", sent), got, length), 1);
  EXPECT_STREQ(got.ErrorData.Error.Sub.Data, "");
  EXPECT_STREQ(got.ErrorData.Error.Main.Data, "Data(queue gone)");
  EXPECT_EQ(got.ErrorData.Error.Sub.ReturnCode, 26u);  // numbers travel whatever the status
}

TEST_F(EmsTrailer, FullWidthTextIsCutToLeaveRoomForItsTerminator) {
  std::string user;
  PYLEXCEPTION sent = sampleException(user);
  std::memset(sent.VelaConfData.ElementName, 'E', sizeof sent.VelaConfData.ElementName);
  PYLEXCEPTION got = emptyException();
  uint32_t length = 0;
  ASSERT_EQ(read(withTrailer("", sent), got, length), 1);
  EXPECT_EQ(std::strlen(got.VelaConfData.ElementName), sizeof got.VelaConfData.ElementName - 1);
}

struct UserBufferCase {
  const char* name;
  uint32_t bufferSize;
  bool replaced;
};

class EmsUserData : public EmsTrailer, public ::testing::WithParamInterface<UserBufferCase> {};

TEST_P(EmsUserData, TooSmallABufferIsReplacedAndExactlyTheDataIsCopied) {
  std::string user(100, 'u');
  const PYLEXCEPTION sent = sampleException(user);
  const std::string bytes = withTrailer("", sent);
  std::string own(GetParam().bufferSize, 'z');
  PYLEXCEPTION got = emptyException();
  got.UserData.UserBuf = PYLBUFFER{0, GetParam().bufferSize, own.data()};
  uint32_t length = 0;
  ASSERT_EQ(read(bytes, got, length), 1);
  const PYLBUFFER& buffer = got.UserData.UserBuf;
  EXPECT_EQ(got.UserData.UserBufLen, 100);
  EXPECT_EQ(buffer.pBuffer == own.data(), !GetParam().replaced);
  EXPECT_EQ(std::string(static_cast<char*>(buffer.pBuffer), 100), user);
  if (GetParam().replaced) {
    EXPECT_EQ(buffer.Status, PYLBUFFER_LIBRARY);
    EXPECT_EQ(buffer.BufLen, 100u);
    EXPECT_EQ(own, std::string(GetParam().bufferSize, 'z'));
    pylBufferRelease(0, buffer.pBuffer);
  } else {
    EXPECT_EQ(buffer.BufLen, GetParam().bufferSize);
    EXPECT_EQ(own.substr(100), std::string(GetParam().bufferSize - 100, 'z'));
  }
}

INSTANTIATE_TEST_SUITE_P(Buffers, EmsUserData,
                         ::testing::Values(UserBufferCase{"Fifty", 50, true},
                                           UserBufferCase{"TwoHundred", 200, false},
                                           UserBufferCase{"None", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmsTrailer, ALibraryBufferTooSmallIsReleasedBeforeItsReplacement) {
  std::string user(64, 'q');
  const std::string bytes = withTrailer("", sampleException(user));
  void* small = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, 8, &small), 1);
  PYLEXCEPTION got = emptyException();
  got.UserData.UserBuf = PYLBUFFER{PYLBUFFER_LIBRARY, 8, small};
  uint32_t length = 0;
  ASSERT_EQ(read(bytes, got, length), 1);
  EXPECT_EQ(libraryBlock(small), nullptr);
  ASSERT_NE(libraryBlock(got.UserData.UserBuf.pBuffer), nullptr);
  pylBufferRelease(0, got.UserData.UserBuf.pBuffer);
}

}  // namespace
}  // namespace pyl::test
