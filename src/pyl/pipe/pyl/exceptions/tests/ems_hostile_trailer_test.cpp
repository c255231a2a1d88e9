// Exception trailers from a hostile or broken sender: every length is
// checked against the bytes there, and a bad trailer is refused with
// PYLRC_INVALID_TRAILER before anything is read beyond it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/tests/test_support.h"
#include "exceptions/ems_trailer.h"
#include "exceptions/tests/ems_test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// A change to the local form of a trailer behind 16 bytes of data:
// text replaced at an offset from the header's start (or, when negative,
// from the trailer's end), or the whole message cut to a length.
struct EmsHostileCase {
  const char* name;
  long offset;
  const char* text;
  int32_t position;
  size_t cutTo = 0;  // 0: keep the length
};

constexpr long kFront = 16;

const EmsHostileCase kCases[] = {
    {"TwentyFourBytes", 0, "", 6, 24},
    {"OneByte", 0, "", 6, 1},
    {"SignatureNotHex", -8, "594C45NE", 1},
    {"OtherSignature", -8, "594C4358", 2},
    {"VersionNotHex", -12, "00X1", 3},
    {"FlagsNotHex", -24, "00G8", 4},
    {"TrailerLongerThanData", -20, "FFFF", 4},
    {"TrailerShorterThanHeaderAndEnd", -20, "00C3", 4},
    {"HeaderNumberNotHex", 96, "0000001-", 5},
    {"HeaderLengthBelowHeader", 0, "00AB", 5},
    {"HeaderLengthPastTheTrailer", 0, "FFFF", 5},
    {"NodeNameLongerThanItsField", 20, "0040", 5},
    {"NameLongerThanItsField", 36, "0084", 5},
    {"DataTextLongerThanItsField", 84, "00C8", 5},
    {"TextsRunIntoTheEndBlock", 152, "0083", 5},
    {"UserDataPastTheTrailer", 156, "FFFFFFFF", 5},
    {"UserDataOneByteTooMany", 156, "00000006", 5},
};

class HostileEmsTrailer : public CoreTest, public ::testing::WithParamInterface<EmsHostileCase> {};

TEST_P(HostileEmsTrailer, IsRefusedWithItsPositionAndNothingTakenOff) {
  const EmsHostileCase& c = GetParam();
  std::string user = "12345";
  const std::string wire = withTrailer(std::string(kFront, 'd'), sampleException(user));
  std::string local = localForm(wire.substr(kFront));
  if (*c.text) {
    const size_t at = c.offset >= 0 ? static_cast<size_t>(c.offset)
                                    : local.size() - static_cast<size_t>(-c.offset);
    local.replace(at, std::string(c.text).size(), c.text);
  }
  std::string hostile = wire.substr(0, kFront) + wireForm(local);
  if (c.cutTo) hostile.resize(c.cutTo);
  // Only the bytes of the message: a read past them is a heap overflow.
  std::vector<char> exact(hostile.begin(), hostile.end());
  uint32_t length = static_cast<uint32_t>(exact.size());
  PYLEXCEPTION got = emptyException();
  EXPECT_EQ(pylCoreGetEMSInfo(0, exact.data(), &length, &got), 0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, c.position);
  EXPECT_EQ(mainError().errorType, PYLETYPE_ERROR);
  EXPECT_EQ(length, exact.size());
  EXPECT_EQ(got.UserData.UserBuf.pBuffer, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileEmsTrailer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, TheUnchangedTrailerOfTheHostileCasesIsRead) {
  std::string user = "12345";
  const std::string wire = withTrailer(std::string(kFront, 'd'), sampleException(user));
  uint32_t length = static_cast<uint32_t>(wire.size());
  PYLEXCEPTION got = emptyException();
  std::string own(8, '\0');
  got.UserData.UserBuf = PYLBUFFER{0, 8, own.data()};
  EXPECT_EQ(pylCoreGetEMSInfo(0, wire.data(), &length, &got), 1);
  EXPECT_EQ(length, static_cast<uint32_t>(kFront));
  EXPECT_EQ(own.substr(0, 5), user);
}

TEST_F(CoreTest, NullDataOrLengthIsTooSmallATrailer) {
  PYLEXCEPTION got = emptyException();
  uint32_t length = 100;
  EXPECT_EQ(pylCoreGetEMSInfo(0, nullptr, &length, &got), 0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 6);
  EXPECT_EQ(pylCoreGetEMSInfo(0, "x", nullptr, &got), 0);
  EXPECT_RECORDED(PYLRC_INVALID_TRAILER, 6);
}

}  // namespace
}  // namespace pyl::test
