// The small values: ids, subjects, security definitions, timestamps, log
// records and directory credentials.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/impl_access.h"
#include "pylo/pylo.h"
#include "values/impl_dir_access.h"
#include "values/impl_log_info.h"
#include "values/impl_security.h"
#include "values/impl_small_values.h"
#include "vela_test/trace_capture.h"

namespace {

std::string bytesOf(const VelaMsgId& id) {
  return std::string(static_cast<const char*>(static_cast<const void*>(id)), 24);
}

TEST(MsgId, KeepsAtMostTwentyFourBytesAndZeroesTheRest) {
  const char source[30] = "0123456789abcdefghijklmnopq";
  struct Case {
    const void* id;
    int length;
    std::string bytes;
  };
  const Case cases[] = {{source, 10, std::string("0123456789") + std::string(14, '\0')},
                        {source, 30, std::string(source, 24)},
                        {nullptr, 5, std::string(24, '\0')},
                        {source, -3, std::string(24, '\0')},
                        {source, 0, std::string(24, '\0')}};
  for (const Case& c : cases) {
    const VelaMsgId id(c.id, c.length);
    EXPECT_EQ(bytesOf(id), c.bytes) << c.length;
  }
  EXPECT_TRUE(VelaMsgId(source, 10) == VelaMsgId(source, 10));
  EXPECT_TRUE(VelaMsgId(source, 10) != VelaMsgId(source, 11));
}

TEST(MsgId, CopiesShowALaterSet) {
  VelaMsgId a("first", 5);
  VelaMsgId copied(a);
  VelaMsgId assigned;
  assigned = a;
  a.set("second", 6);
  EXPECT_EQ(bytesOf(copied).substr(0, 6), "second");
  EXPECT_EQ(bytesOf(assigned).substr(0, 6), "second");
}

uint32_t wordAt(const PYLSECDEF* record, size_t offset) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const uint8_t*>(record) + offset, sizeof word);
  return word;
}

TEST(SecurityDef, BuffersOfFiveAndEightBytesJoinIntoSixtyFour) {
  VelaSecurityDef definition;
  ASSERT_TRUE(definition.setBuffer(1, "xxxxxxx", 7));
  ASSERT_TRUE(definition.setBuffer(2, "12345678", 8));
  // The same type again replaces the bytes of its buffer.
  ASSERT_TRUE(definition.setBuffer(1, "abcde", 5));
  VelaImplSecurity& impl = *VelaImplAccess::impl(definition);
  const PYLSECDEF* record = impl;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Signature, PYLSECDEF_SIGNATURE);
  EXPECT_EQ(record->Count, 2u);
  EXPECT_EQ(record->Length, 64u);
  EXPECT_EQ(impl.total(), 64u);
  EXPECT_EQ(wordAt(record, 16), PYLSECHDR_SIGNATURE);
  EXPECT_EQ(wordAt(record, 24), 1u);  // type
  EXPECT_EQ(wordAt(record, 28), 5u);  // length
  EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(record) + 32, "abcde\0\0\0", 8), 0);
  EXPECT_EQ(wordAt(record, 40), PYLSECHDR_SIGNATURE);
  EXPECT_EQ(wordAt(record, 48), 2u);
  EXPECT_EQ(wordAt(record, 52), 8u);
}

TEST(SecurityDef, APopulatedTargetIsFrozenWithItsOwnRecord) {
  VelaSecurityDef source;
  ASSERT_TRUE(source.setBuffer(3, "abcd", 4));
  VelaSecurityDef target;
  VelaImplSecurity& targetImpl = *VelaImplAccess::impl(target);
  ASSERT_TRUE(VelaImplAccess::impl(source)->populate(targetImpl));
  EXPECT_FALSE(target.setBuffer(4, "zz", 2));
  ASSERT_TRUE(source.setBuffer(3, "changed!", 8));
  const PYLSECDEF* frozen = targetImpl;
  ASSERT_NE(frozen, nullptr);
  EXPECT_EQ(frozen->Length, 36u);
  EXPECT_NE(static_cast<const PYLSECDEF*>(*VelaImplAccess::impl(source)), frozen);
}

TEST(SecurityDef, RefusesBadLengthsAndHasNoRecordWithoutBuffers) {
  VelaSecurityDef definition;
  EXPECT_FALSE(definition.setBuffer(1, "abc", -1));
  EXPECT_FALSE(definition.setBuffer(1, nullptr, 3));
  EXPECT_EQ(static_cast<PYLSECDEF*>(*VelaImplAccess::impl(definition)), nullptr);
  VelaSecurityDef shared(definition);
  ASSERT_TRUE(definition.setBuffer(1, nullptr, 0));
  EXPECT_EQ(static_cast<PYLSECDEF*>(*VelaImplAccess::impl(shared))->Count, 1u);
}

TEST(Timestamp, OrdersBySecondsThenMilliseconds) {
  struct Case {
    VelaTimestamp left, right;
    bool less, lessEqual, greater, greaterEqual, equal;
  };
  const Case cases[] = {
      {VelaTimestamp(5, 900), VelaTimestamp(5, 100), false, false, true, true, false},
      {VelaTimestamp(5, 100), VelaTimestamp(5, 100), false, true, false, true, true},
      {VelaTimestamp(4, 999), VelaTimestamp(5, 0), true, true, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.left < c.right, c.less);
    EXPECT_EQ(c.left <= c.right, c.lessEqual);
    EXPECT_EQ(c.left > c.right, c.greater);
    EXPECT_EQ(c.left >= c.right, c.greaterEqual);
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
  }
  VelaTimestamp copy(VelaTimestamp(7, 8));
  copy.setMilliseconds(9);
  EXPECT_EQ(copy.seconds(), 7ul);
  EXPECT_EQ(copy.milliseconds(), 9ul);
}

TEST(LogInformation, KeepsItsOwnCopiesAndRefusesNothingToCopy) {
  VelaLogInformation info;
  const VelaImplLogInfo& impl = *VelaImplAccess::impl(info);
  EXPECT_EQ(impl.record()->Format, 4u);
  EXPECT_FALSE(info.setUserData(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(info.setUserData("abc", 0));
  EXPECT_EQ(impl.record()->DataLen, 0u);
  EXPECT_TRUE(info.setUserText(nullptr));
  EXPECT_EQ(impl.record()->pUserText, nullptr);
  char text[] = "hello";
  ASSERT_TRUE(info.setUserText(text));
  ASSERT_TRUE(info.setUserData(text));
  text[0] = 'J';
  EXPECT_STREQ(impl.record()->pUserText, "hello");
  EXPECT_EQ(impl.record()->DataLen, 5u);
  EXPECT_EQ(std::memcmp(impl.record()->DataBuf.pBuffer, "hello", 5), 0);
}

TEST(Subject, NullIsEmptyAndLongNamesAreCut) {
  const VelaSubject empty(nullptr, Vela::StyleMQSeries);
  const VelaImplSubject& impl = *VelaImplAccess::impl(empty);
  EXPECT_STREQ(impl.name(), "");
  EXPECT_EQ(impl.style(), 2u);
  VelaSubject longer(std::string(600, 's').c_str());
  VelaSubject copy(longer);
  longer.setSubject("changed");
  EXPECT_EQ(std::strlen(VelaImplAccess::impl(copy)->name()), 500u);
}

TEST(DirectoryAccess, TracesTheUserIdAndNeverThePassword) {
  const std::string lines = vela_test::tracedBy([] {
    VelaDirectoryAccess access("omuser", "s3cret-pw");
    VelaDirectoryAccess copy(access);
    EXPECT_STREQ(copy.getPassword(), "s3cret-pw");
    VelaTraceStream stream;
    copy.trace(stream);
    EXPECT_NE(std::string(stream.str()).find("m_data.Id=omuser"), std::string::npos);
    EXPECT_EQ(std::string(stream.str()).find("s3cret"), std::string::npos);
  });
  EXPECT_NE(lines.find("omuser"), std::string::npos) << lines;
  EXPECT_NE(lines.find("VelaImplDirAccess::setPassword"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("s3cret"), std::string::npos) << lines;
}

TEST(Syncpoint, AContextMeansAGlobalUnit) {
  int context = 0;
  const VelaSyncpointDef global(&context);
  PYLSYNC sync{};
  VelaImplAccess::impl(global)->populate(sync);
  EXPECT_EQ(sync.Type, PYLSYNC_GLOBAL);
  EXPECT_EQ(sync.Context, &context);
  VelaSyncpointDef copy(global);
  copy.setType(Vela::SyncLocal);
  VelaImplAccess::impl(global)->populate(sync);
  EXPECT_EQ(sync.Type, PYLSYNC_GLOBAL);
  EXPECT_EQ(VelaImplAccess::impl(VelaSyncpointDef())->type(), -2);
}

}  // namespace
