/*
 * Checks WUB_Base from outside: the error record and its trace lines, expiry times, use counting
 * and the static text and byte helpers. The TracedTest cases compare what a call stored with what
 * it traced. Cases that depend on time first set a fixed clock, which TearDown removes again. The
 * sharing case uses a small subclass that counts its own destructions.
 */
#include "wub_base.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "wub_test_support.h"

namespace {

class TracedTest : public wub_test::TracedTest {
 protected:
  // The clock setting is process-wide, so it is cleared after each test; otherwise a fixed time
  // would leak into the next one.
  void TearDown() override {
    wub_test::TracedTest::TearDown();
    osl::setClockForTesting({});
  }
};

TEST_F(TracedTest, SetErrorTracesAndKeepsTheRecord) {
  WUB_Base base;
  EXPECT_EQ(base.setError(WUB_SendMessageError, "unit.cpp", "send", 42, 5, 0, "value", "info",
                          "sendRequest", ENOENT),
            WUB_SendMessageError);
  // The numbers are status, native error in decimal and hex, then reason, so 17/5(00000005)/0.
  EXPECT_TRUE(traced("Error 17/5(00000005)/0 executing sendRequest"));
  EXPECT_TRUE(traced("Error Info \"info\""));
  EXPECT_TRUE(traced("Error Value \"value\""));
  EXPECT_EQ(base.getStatus(), WUB_SendMessageError);
  EXPECT_EQ(base.getLastNativeError(), 5);
  EXPECT_EQ(base.getLastErrorLinenum(), 42);
  EXPECT_STREQ(base.getLastErrorAPI(), "sendRequest");
  EXPECT_STREQ(base.getLastErrorInfo(), "info");
  EXPECT_STREQ(base.getLastErrorValue(), "value");
  EXPECT_EQ(base.getLastErrno(), ENOENT);
  EXPECT_STREQ(base.getLastErrnoText(), std::strerror(ENOENT));
  base.setError(WUB_NoMemory, "unit.cpp", "f", 1, -1, 2);
  // The native error is printed as unsigned in hex, so -1 shows as FFFFFFFF. No API was passed, so
  // no "executing" part follows.
  EXPECT_TRUE(traced("Error 1/-1(FFFFFFFF)/2"));
  // The second call gave no info, value or errno, and nothing of the first record may remain.
  EXPECT_EQ(base.getLastErrorInfo(), nullptr);
  EXPECT_EQ(base.getLastErrorValue(), nullptr);
  EXPECT_EQ(base.getLastErrno(), 0);
}

TEST_F(TracedTest, SetErrorFromAnotherObjectCopiesItWithoutErrno) {
  WUB_Base a, b;
  a.setError(WUB_FileIOError, "a.cpp", "write", 7, 3, 4, "v", "i", "write", EIO);
  EXPECT_EQ(b.setError(a), WUB_FileIOError);
  EXPECT_EQ(b.getLastErrorReason(), 4);
  EXPECT_STREQ(b.getLastErrorSourceFile(), "a.cpp");
  EXPECT_STREQ(b.getLastErrorFunction(), "write");
  EXPECT_STREQ(b.getLastErrorValue(), "v");
  EXPECT_EQ(b.getLastErrno(), 0);
  b.setErrno(0);
  EXPECT_EQ(b.getLastErrnoText(), nullptr);
}

// What a peer is told of a failed write: the errno stays, and its text is
// the error info unless the other had one of its own.
TEST_F(TracedTest, SetErrorWithSystemTextKeepsTheErrnoAndItsText) {
  WUB_Base withInfo, without, b;
  withInfo.setError(WUB_FileIOError, "a.cpp", "write", 7, 3, 4, "v", "i", "write", ENOSPC);
  without.setError(WUB_FileIOError, "a.cpp", "write", 7, 3, 4, "v", nullptr, "write", ENOSPC);
  // Without info the errno text takes its place, and "target" replaces the copied value "v".
  EXPECT_EQ(b.setErrorWithSystemText(without, "target"), WUB_FileIOError);
  EXPECT_EQ(b.getLastErrno(), ENOSPC);
  EXPECT_STREQ(b.getLastErrorInfo(), std::strerror(ENOSPC));
  EXPECT_STREQ(b.getLastErrorValue(), "target");
  EXPECT_EQ(b.setErrorWithSystemText(withInfo), WUB_FileIOError);
  EXPECT_STREQ(b.getLastErrorInfo(), "i");
  EXPECT_STREQ(b.getLastErrorValue(), "v");
}

TEST_F(TracedTest, ExpiryFollowsTheProcessClock) {
  // Standing still at second 1000, the clock makes the sums exact: 1000 + 60 = 1060.
  osl::setClockForTesting([] { return osl::WallTime{1000, 0}; });
  WUB_Base base;
  int64_t expiry = 0;
  base.setExpireTime(&expiry, 60);
  EXPECT_EQ(expiry, 1060);
  EXPECT_EQ(base.testExpired(1001), WUB_Success);
  EXPECT_EQ(base.testExpired(1000), WUB_RequestExpired);  // the same second
  EXPECT_EQ(base.testExpired(999), WUB_RequestExpired);
  EXPECT_TRUE(traced("Expire  Time: "));
  base.setupRequestTimeout(&expiry, 5);
  EXPECT_EQ(expiry, 1005);
  // Only the length of HH:MM:SS is compared, because the digits depend on the local time zone.
  EXPECT_EQ(std::strlen(base.convertTime(expiry)), 8u);
}

TEST(WubBaseUtilities, TrimPowerUpperAndFind) {
  char text[] = "ABC DEF";
  // Length 0 means the whole string is scanned.
  EXPECT_STREQ(WUB_Base::trim(text, 0), "ABC");
  char whole[] = "ABCDEF";
  EXPECT_STREQ(WUB_Base::trim(whole, 0), "ABCDEF");
  char limited[] = "AB CD";
  EXPECT_STREQ(WUB_Base::trim(limited, 2), "AB CD");  // the blank lies past the length
  EXPECT_EQ(WUB_Base::power(10, 3), 1000u);
  EXPECT_EQ(WUB_Base::power(2, 32), 0u);  // wraps
  char lower[] = "abc1";
  EXPECT_STREQ(WUB_Base::WUBStrupr(lower), "ABC1");
  EXPECT_EQ(WUB_Base::WUBStrupr(nullptr), nullptr);

  const uint8_t area[] = {'x', 'x', 'a', 'b'};
  const uint8_t pattern[] = {'a', 'b'};
  EXPECT_EQ(WUB_Base::findBytes(area, 4, pattern, 2), area + 2);
  // With three bytes in view the 'a' at index 2 has no room for a 'b' after it.
  EXPECT_EQ(WUB_Base::findBytes(area, 3, pattern, 2), nullptr);
  const uint8_t repeats[] = {'a', 'a', 'a', 'b'};
  // Offsets 0 and 1 match only the first pattern byte, so the search must move on by one byte at a
  // time.
  EXPECT_EQ(WUB_Base::findBytes(repeats, 4, pattern, 2), repeats + 2);
}

int destroyedObjects = 0;
class Shared : public WUB_Base {
 public:
  // The resource name is what registers the object; without one, addUsage and dropUsage do
  // nothing.
  Shared() : WUB_Base("WUBTEST") {}
  ~Shared() override { ++destroyedObjects; }
};

TEST(WubBaseSharing, TheLastDropDeletesTheObject) {
  destroyedObjects = 0;
  // It must come from new, because the last drop deletes it.
  auto* shared = new Shared;
  shared->addUsage();
  shared->addUsage();
  shared->dropUsage();
  EXPECT_EQ(destroyedObjects, 0);
  shared->dropUsage();
  EXPECT_EQ(destroyedObjects, 1);
}

}  // namespace
