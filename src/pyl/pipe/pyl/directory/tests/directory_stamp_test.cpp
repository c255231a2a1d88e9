// The stamps of kept directory answers: the exit's modification count, read
// once for the look-ups of one call.
#include "directory/directory_stamp.h"

#include "core/record_error.h"
#include "directory/tests/directory_fixture.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// A walk pairs the exit function asked with the code for a name nobody knows. Two different walks
// are used to show that they share one count.
constexpr DirectoryWalk kServiceWalk{PYLXDIR_SERVICE, PYLRC_UNKNOWN_SERVICE};
constexpr DirectoryWalk kPutProfileWalk{PYLXDIR_PUT_PROFILE, PYLRC_UNKNOWN_PUTPROFILE};

class DirectoryStampTest : public DirectoryFixtureTest {
 protected:
  void SetUp() override {
    DirectoryFixtureTest::SetUp();
    ASSERT_TRUE(loadDirectory());
  }
  uint32_t countCalls() { return control().calls[PYLXDIR_MOD_COUNT]; }
  // The count of a stamp that must be given.
  uint32_t stampCount(const DirectoryWalk& walk = kServiceWalk) {
    const std::optional<DirectoryStamp> stamp = directoryStamp(connection(), walk);
    EXPECT_TRUE(stamp.has_value());
    // The odd value makes the caller's comparison fail as well when no stamp was given.
    return stamp ? stamp->modCount : 0xFFFFFFFF;
  }
};

TEST_F(DirectoryStampTest, OutsideACallEveryStampAsksTheExit) {
  stampCount();
  stampCount(kPutProfileWalk);
  // No CallStampScope is open, so nothing is kept between the two stamps.
  EXPECT_EQ(countCalls(), 2u);
}

TEST_F(DirectoryStampTest, TheLookUpsOfOneCallAskTheExitOnce) {
  control().modCount = 41;
  {
    // While the scope lives, three stamps over two walks cost one call. After it closes, the next
    // stamp sees the new count of 42.
    const CallStampScope call(&connection());
    EXPECT_EQ(stampCount(kPutProfileWalk), 41u);
    EXPECT_EQ(stampCount(), 41u);
    EXPECT_EQ(stampCount(), 41u);
    EXPECT_EQ(countCalls(), 1u);
  }
  control().modCount = 42;
  EXPECT_EQ(stampCount(), 42u);
  EXPECT_EQ(countCalls(), 2u);
}

TEST_F(DirectoryStampTest, AnItemChangeInTheCallHasTheExitAskedAgain) {
  const CallStampScope call(&connection());
  EXPECT_EQ(stampCount(), 0u);
  ++control().modCount;
  // Without this note the scope would go on giving the count of 0 it already holds.
  noteDirectoryItemChange();
  EXPECT_EQ(stampCount(), 1u);
  EXPECT_EQ(stampCount(), 1u);
  EXPECT_EQ(countCalls(), 2u);
}

TEST_F(DirectoryStampTest, ACountThatFailedIsAskedForAgain) {
  const CallStampScope call(&connection());
  control().failSlot = PYLXDIR_MOD_COUNT;
  control().failCode = PYLRC_LDAP_SEARCH_FAILURE;
  EXPECT_FALSE(directoryStamp(connection(), kServiceWalk).has_value());
  stampCount();
  stampCount();
  // One call failed and one succeeded. The failure is not kept, but the count that followed it is,
  // so the third stamp costs nothing.
  EXPECT_EQ(countCalls(), 2u);
}

TEST_F(DirectoryStampTest, ANestedCallGivesTheOuterCountBack) {
  const CallStampScope outer(&connection());
  EXPECT_EQ(stampCount(), 0u);
  {
    const CallStampScope nested(&connection());
    control().modCount = 5;
    EXPECT_EQ(stampCount(), 5u);
    EXPECT_EQ(countCalls(), 2u);
  }
  // The exit would now say 5, but the outer call goes on with the 0 it began with, and no further
  // call is made.
  EXPECT_EQ(stampCount(), 0u);
  EXPECT_EQ(countCalls(), 2u);
}

TEST_F(DirectoryStampTest, AKeptCountClearsTheRecordedErrorsAsTheExitsCallWould) {
  const CallStampScope call(&connection());
  stampCount();
  PYL_RECORD_CORE_ERROR(PYLRC_UNKNOWN_SERVICE, 7, PYLETYPE_ERROR, "left over");
  EXPECT_RECORDED(PYLRC_UNKNOWN_SERVICE, 7);
  // Answered from the kept count, yet the planted error must be gone, just as after a real call to
  // the exit.
  stampCount();
  EXPECT_EQ(mainError().returnCode, 0u);
  EXPECT_EQ(countCalls(), 1u);
}

}  // namespace
}  // namespace pyl::test
