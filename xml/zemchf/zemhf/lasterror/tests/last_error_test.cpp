#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "testing/hf_test.h"
#include "zemhf/zem_hf_error.h"

namespace {

using zemhf_test::lastError;

ZEMERROR_V1 v1Record() {
  ZEMERROR_V1 record;
  std::memset(&record, 0, sizeof record);
  record.Signature = ZEMERROR_SIGNATURE;
  record.Version = 1;
  record.Error.Signature = record.Secondary.Signature = ZEMERRORINFO_SIGNATURE;
  record.Error.Version = record.Secondary.Version = 1;
  return record;
}

TEST(LastError, NothingFailedGivesTheEmptyRecord) {
  std::thread([] {
    const ZEMERROR error = lastError();
    EXPECT_EQ(error.Error.ReturnCode, 0u);
    EXPECT_STREQ(error.Error.ErrorMessage, "");
    EXPECT_EQ(error.Secondary.Signature, ZEMERRORINFO_SIGNATURE);
    EXPECT_EQ(error.Secondary.Version, 2u);
  }).join();
}

TEST(LastError, LongTextsAreCutAndReadingTwiceGivesTheSame) {
  const VobError error(20202, 0, 111, 0, VobError::ERROR, std::string(200, 'l').c_str(),
                       std::string(500, 'm').c_str(), nullptr);
  zemHfSetError(error);
  const ZEMERROR first = lastError();
  EXPECT_EQ(std::string(first.Error.ErrorMessage), std::string(400, 'm'));
  EXPECT_EQ(std::string(first.Error.Location), std::string(128, 'l'));
  EXPECT_EQ(first.Error.ReturnCode, 20202u);
  EXPECT_EQ(first.Error.FailedLayer, 111u);
  EXPECT_EQ(first.Error.ErrorType, 2u);
  const ZEMERROR second = lastError();
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
  zemHfResetError();
  EXPECT_EQ(lastError().Error.ReturnCode, 0u);
}

TEST(LastError, OnlyTheFirstSecondaryErrorIsKept) {
  const VobError deepest(3, 0, 0, 0, VobError::ERROR, "", "deepest", nullptr);
  const VobError cause(2, 0, 0, 0, VobError::ERROR, "", "cause", &deepest);
  const VobError error(1, 0, 0, 0, VobError::ERROR, "", "error", &cause);
  zemHfSetError(error);
  const ZEMERROR record = lastError();
  EXPECT_EQ(record.Error.ReturnCode, 1u);
  EXPECT_STREQ(record.Secondary.ErrorMessage, "cause");
  EXPECT_EQ(record.Secondary.ReturnCode, 2u);
}

TEST(LastError, VersionOneSetThenVersionTwoGet) {
  ZEMERROR_V1 v1 = v1Record();
  v1.Error.ReturnCode = 20401;
  v1.Error.FailedLayer = 111;
  v1.Error.ErrorType = 8;
  std::strcpy(v1.Error.ErrorMessage, "set through version 1");
  v1.Secondary.ReturnCode = 7;
  ASSERT_EQ(zemSetLastError(reinterpret_cast<const ZEMERROR*>(&v1)), 1);
  const ZEMERROR v2 = lastError();
  EXPECT_EQ(v2.Error.ReturnCode, 20401u);
  EXPECT_EQ(v2.Error.ErrorType, 8u);
  EXPECT_STREQ(v2.Error.ErrorMessage, "set through version 1");
  EXPECT_EQ(v2.Secondary.ReturnCode, 7u);
  EXPECT_STREQ(v2.Error.Location, "");
  EXPECT_STREQ(v2.Secondary.Location, "");

  ZEMERROR_V1 back = v1Record();
  ASSERT_EQ(zemGetLastError(reinterpret_cast<ZEMERROR*>(&back)), 1);
  EXPECT_EQ(back.Error.ReturnCode, 20401u);
  EXPECT_STREQ(back.Error.ErrorMessage, "set through version 1");
  EXPECT_EQ(back.Error.Version, 1u);
}

TEST(LastError, BadRecordsAreRefusedAndLeftAlone) {
  zemHfResetError();
  ZEMERROR record = zemhf_test::lastError();
  record.Secondary.Version = 1;
  ZEMERROR copy = record;
  EXPECT_EQ(zemGetLastError(&record), 0);
  EXPECT_EQ(std::memcmp(&record, &copy, sizeof record), 0);
  EXPECT_EQ(zemGetLastError(nullptr), 0);
  EXPECT_EQ(zemSetLastError(nullptr), 0);
  record.Secondary.Version = 2;
  record.Error.Signature = 0;
  EXPECT_EQ(zemSetLastError(&record), 0);
  ZEMERROR_V1 v1 = v1Record();
  v1.Secondary.Version = 2;
  EXPECT_EQ(zemSetLastError(reinterpret_cast<const ZEMERROR*>(&v1)), 0);
}

TEST(LastError, SetRecordComesBackByteForByte) {
  ZEMERROR record = lastError();
  record.Error.ReturnCode = 20204;
  std::strcpy(record.Error.ErrorMessage, "mine");
  std::strcpy(record.Error.Location, "here");
  ASSERT_EQ(zemSetLastError(&record), 1);
  const ZEMERROR back = lastError();
  EXPECT_EQ(std::memcmp(&record, &back, sizeof record), 0);
}

TEST(LastError, TextsThatFillTheirArraysComeBackTerminated) {
  ZEMERROR record = lastError();
  record.Error.ReturnCode = 20204;
  std::memset(record.Error.ErrorMessage, 'x', sizeof record.Error.ErrorMessage);
  std::memset(record.Error.Location, 'y', sizeof record.Error.Location);
  std::memset(record.Secondary.ErrorMessage, 'z', sizeof record.Secondary.ErrorMessage);
  ASSERT_EQ(zemSetLastError(&record), 1);
  const ZEMERROR back = lastError();
  EXPECT_EQ(std::string(back.Error.ErrorMessage), std::string(ZEMERROR_MESSAGE_LENGTH, 'x'));
  EXPECT_EQ(std::string(back.Error.Location), std::string(ZEMERROR_LOCATION_LENGTH, 'y'));
  EXPECT_EQ(std::string(back.Secondary.ErrorMessage), std::string(ZEMERROR_MESSAGE_LENGTH, 'z'));
}

TEST(LastError, OutOfMemoryRecord) {
  zemHfSetBadAllocError();
  const ZEMERROR record = lastError();
  EXPECT_EQ(record.Error.ReturnCode, 21011u);
  EXPECT_EQ(record.Error.ErrorType, 1u);
}

TEST(LastError, EachThreadHasItsOwn) {
  const VobError error(5, 0, 0, 0, VobError::ERROR, "", "main", nullptr);
  zemHfSetError(error);
  std::thread([] { EXPECT_EQ(lastError().Error.ReturnCode, 0u); }).join();
  EXPECT_EQ(lastError().Error.ReturnCode, 5u);
}

}  // namespace
