// The connection's put-profile cache in front of the directory exits.
#include "directory/directory_item.h"
#include "directory/directory_lookups.h"
#include "directory/lookup_caches.h"
#include "directory/tests/directory_fixture.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// Each test drives pylPutProfileLookUp through the fixture's connection and tells a kept answer
// from a fresh one by the exit's call counter: a look-up served from the cache leaves the counter
// where it was.
class PutProfileCacheTest : public DirectoryFixtureTest {
 protected:
  void SetUp() override {
    DirectoryFixtureTest::SetUp();
    configureFormatCache(connection().directory.formatCache, 0, 5);  // expiry 15 minutes
  }
  int32_t lookUp(const char* name) {
    // Cleared before each look-up, so that values left by an earlier one cannot satisfy a later
    // check.
    profile_ = PYLPUTPROFILE{};
    return pylPutProfileLookUp(handle_, name, &profile_);
  }
  uint32_t asked(int which = 0) { return control(which).calls[PYLXDIR_PUT_PROFILE]; }
  PYLPUTPROFILE profile_{};
};

TEST_F(PutProfileCacheTest, KeptUntilTheModificationCountMovesAndOnlyForItsName) {
  ASSERT_TRUE(loadDirectory());
  ASSERT_EQ(lookUp("PP1"), 1);
  ASSERT_EQ(lookUp("PP1"), 1);
  EXPECT_EQ(asked(), 1u);
  EXPECT_EQ(profile_.Options, 512u);
  EXPECT_EQ(profile_.Priority, 5);
  // A moved count makes the kept profile stale, so the next look-up takes the counter from 1 to 2.
  ++control().modCount;
  ASSERT_EQ(lookUp("PP1"), 1);
  EXPECT_EQ(asked(), 2u);
  EXPECT_EQ(profile_.Priority, 5);
  // The cache tells names apart by case: pp1 misses although PP1 is kept, and the exit is asked a
  // third time.
  ASSERT_EQ(lookUp("pp1"), 1);
  EXPECT_EQ(asked(), 3u);
}

// A file directory keeps one count: a change made in this process is seen
// all the same.
TEST_F(PutProfileCacheTest, ItemChangeOfTheProcessIsSeen) {
  ASSERT_TRUE(loadDirectory());
  ASSERT_EQ(lookUp("PP1"), 1);
  uint8_t room[128] = {};
  const diritem::Item built{room, sizeof room};
  ASSERT_TRUE(diritem::setDn(built, "cn=a,dc=test"));
  PYLBUFFER item{0, sizeof room, room};
  PYLDIRUPDATEOPT options{PYLDIRUPDATEOPT_SIGNATURE, 1, 0, {}, {}};
  const uint32_t count = control().modCount;
  ASSERT_EQ(pylUpdateItem(handle_, &options, &item), 1);
  // Puts back the count from before the update, so that the second exit call can only come from
  // the process's own item change.
  control().modCount = count;
  ASSERT_EQ(lookUp("PP1"), 1);
  EXPECT_EQ(asked(), 2u);
}

// A server whose count cannot be read never moves it.
TEST_F(PutProfileCacheTest, KeptNoLongerThanTheFormatCacheExpiry) {
  ASSERT_TRUE(loadDirectory());
  ASSERT_EQ(lookUp("PP1"), 1);
  // The limit is inclusive: at 900 seconds the profile is still taken, at 901 it is asked for
  // again.
  connection().timeSeconds += 900;
  ASSERT_EQ(lookUp("PP1"), 1);
  EXPECT_EQ(asked(), 1u);
  connection().timeSeconds += 1;
  ASSERT_EQ(lookUp("PP1"), 1);
  EXPECT_EQ(asked(), 2u);
  EXPECT_EQ(profile_.Priority, 5);
}

TEST_F(PutProfileCacheTest, MissingProfileIsAskedForAndReportedEveryTime) {
  ASSERT_TRUE(loadDirectory());
  for (uint32_t time = 1; time <= 2; ++time) {
    EXPECT_EQ(lookUp("MISSING"), 0);
    EXPECT_RECORDED(PYLRC_UNKNOWN_PUTPROFILE, 2);
    EXPECT_EQ(mainText(), "MISSING");
    EXPECT_EQ(asked(), time);
  }
}

// The first exit's count says nothing of the second's answer.
TEST_F(PutProfileCacheTest, AnswerOfALaterExitIsNotKept) {
  ASSERT_TRUE(loadDirectory("pyltestfixdir2:pyltestfixdir"));
  ASSERT_EQ(lookUp("PP1"), 1);
  ASSERT_EQ(lookUp("PP1"), 1);
  EXPECT_EQ(profile_.Priority, 5);
  // Two look-ups that each ask both exits make 2 x 2 = 4 calls; a kept answer would make fewer.
  EXPECT_EQ(asked(0) + asked(1), 4u);
}

TEST_F(PutProfileCacheTest, ExitThatFailsTheCountIsAskedEveryTime) {
  ASSERT_TRUE(loadDirectory());
  for (uint32_t time = 1; time <= 2; ++time) {
    control().failSlot = PYLXDIR_MOD_COUNT;
    control().failCode = PYLRC_GET_ATTRIBUTE_FAILURE;
    ASSERT_EQ(lookUp("PP1"), 1);
    // The failed count leaves no error behind: the look-up succeeds with a main return code of 0.
    EXPECT_EQ(mainError().returnCode, 0u);
    EXPECT_EQ(asked(), time);
  }
}

}  // namespace
}  // namespace pyl::test
