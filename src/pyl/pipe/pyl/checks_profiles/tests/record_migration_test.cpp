// The working copy of a caller's message: the caller's layout over a zeroed
// record, whatever the work record held before.
#include "checks_profiles/record_migration.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "checks_profiles/put_get_control.h"

namespace pyl {
namespace {

// A caller's record with every byte set, and a work record left dirty.
template <class Record = PYLMSG>
struct Records {
  // The caller is filled with 0x5A and the work record with 0xA5, so a copied byte, a zeroed byte
  // and a leftover of the work record can be told apart.
  Records(uint32_t signature, uint32_t version) {
    std::memset(static_cast<void*>(&caller), 0x5A, sizeof caller);
    std::memset(static_cast<void*>(&work), 0xA5, sizeof work);
    // Set after the fill, which would overwrite them; these two fields select the path the
    // migration takes.
    caller.Signature = signature;
    caller.Version = version;
  }
  // True when every byte of the work record from `from` on is zero.
  bool zeroFrom(size_t from) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&work);
    for (size_t i = from; i < sizeof work; ++i)
      if (bytes[i] != 0) return false;
    return true;
  }
  Record caller;
  Record work;
};

TEST(RecordMigration, CurrentMessageIsCopiedWhole) {
  Records r(PYLMSG_SIGNATURE, 3);
  EXPECT_EQ(migrateMessage(r.caller, r.work), 0u);
  // Both records held different bytes before the call, so equality over the full size shows that
  // nothing was skipped.
  EXPECT_EQ(std::memcmp(&r.caller, &r.work, sizeof r.work), 0);
}

TEST(RecordMigration, VersionOneMessageEndsBeforeTheBackoutCount) {
  Records r(PYLMSG_SIGNATURE, 1);
  EXPECT_EQ(migrateMessage(r.caller, r.work), PYLCTL_MSG_V1);
  EXPECT_EQ(r.work.Version, 3u);
  EXPECT_EQ(r.work.Priority, r.caller.Priority);
  // A version 1 caller has no such field, and the expected default is -1, not zero; the zero check
  // below therefore starts at the field behind it.
  EXPECT_EQ(r.work.BackoutCount, -1);
  EXPECT_TRUE(r.zeroFrom(offsetof(PYLMSG, TimeStamp)));
}

TEST(RecordMigration, VersionTwoMessageEndsBeforeTheSubject) {
  Records r(PYLMSG_SIGNATURE, 2);
  EXPECT_EQ(migrateMessage(r.caller, r.work), PYLCTL_MSG_V2);
  EXPECT_EQ(r.work.Version, 3u);
  EXPECT_EQ(std::memcmp(r.work.FormatName, r.caller.FormatName, sizeof r.work.FormatName), 0);
  EXPECT_TRUE(r.zeroFrom(offsetof(PYLMSG, SubjectName)));
}

TEST(RecordMigration, RefusedMessageKeepsOnlyItsSignatureAndVersion) {
  Records r(PYLMSG_SIGNATURE + 1, 3);
  // The same 0 comes back for a current message, so only the contents of the work record tell a
  // refusal from a full copy.
  EXPECT_EQ(migrateMessage(r.caller, r.work), 0u);
  EXPECT_EQ(r.work.Signature, PYLMSG_SIGNATURE + 1);
  EXPECT_EQ(r.work.Version, 3u);
  // Skips the signature and the version, the first two 32-bit fields, which a refusal carries
  // over.
  EXPECT_TRUE(r.zeroFrom(2 * sizeof(uint32_t)));
}

TEST(RecordMigration, CurrentPutOptionsAreCopiedWhole) {
  Records<PYLPUTOPT> r(PYLPUTOPT_SIGNATURE, PYLOPT_VERSION_3);
  migratePutOptions(&r.caller, r.work);
  EXPECT_EQ(std::memcmp(&r.caller, &r.work, sizeof r.work), 0);
}

TEST(RecordMigration, VersionTwoPutOptionsEndBeforeThePubSubOptions) {
  Records<PYLPUTOPT> r(PYLPUTOPT_SIGNATURE, 2);
  migratePutOptions(&r.caller, r.work);
  // The work record is raised to version 3, while the options the caller did supply keep their
  // 0x5A pattern.
  EXPECT_EQ(r.work.Version, PYLOPT_VERSION_3);
  EXPECT_EQ(r.work.Options, r.caller.Options);
  EXPECT_TRUE(r.zeroFrom(offsetof(PYLPUTOPT, PSOptions)));
}

TEST(RecordMigration, RefusedPutOptionsKeepTheDefaultsBehindTheirHeader) {
  Records<PYLPUTOPT> r(PYLPUTOPT_SIGNATURE + 1, PYLOPT_VERSION_3);
  migratePutOptions(&r.caller, r.work);
  EXPECT_EQ(r.work.Signature, PYLPUTOPT_SIGNATURE + 1);
  EXPECT_EQ(r.work.Options, PYLOPT_FROM_PROFILE);
  // The default option bits were checked above; clearing them lets one scan prove that the rest
  // behind the header is zero.
  r.work.Options = 0;
  EXPECT_TRUE(r.zeroFrom(2 * sizeof(uint32_t)));
}

TEST(RecordMigration, MissingPutOptionsBecomeTheDefaults) {
  // The caller record is not passed here, so the signature and version expected below can only
  // come from the defaults.
  Records<PYLPUTOPT> r(0, 0);
  migratePutOptions(nullptr, r.work);
  EXPECT_EQ(r.work.Signature, PYLPUTOPT_SIGNATURE);
  EXPECT_EQ(r.work.Version, PYLOPT_VERSION_3);
  EXPECT_EQ(r.work.Options, PYLOPT_FROM_PROFILE);
  r.work.Options = 0;
  EXPECT_TRUE(r.zeroFrom(2 * sizeof(uint32_t)));
}

}  // namespace
}  // namespace pyl
