/*
 * Pins the type table and the id containers built on it: row names, closed base and derived sets,
 * conversion sets, flags, casts, list order and limits, and the text form of option bits. Expected
 * sets are written as plain numbers, which are row positions in the table, so moving a row breaks
 * these tests. The table is built on first use, and later tests in the same process read the same
 * rows.
 */
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "zemdata/options.h"
#include "zemdata/type_table.h"

namespace {

TEST(ZemDcType, NamesRows) {
  const struct {
    ZemDcTypeId id;
    // The three naming paths are covered: a stripped prefix (String), a name without the prefix
    // kept whole (NONE, ANY), and Bool, which is spelled out as Boolean.
    const char* name;
  } cases[] = {{ZEMDC_BOOLEAN, "Boolean"}, {ZEMDC_NONE, "NONE"},
               {ZEMDC_ANY, "ANY"},         {ZEMDC_STRING, "String"},
               {ZEMDC_NOTHING, "Nothing"}, {ZEMDC_XMLELEMSCALAR, "XmlElemScalar"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(ZemDcType::getType(c.id).getName(), c.name);
    EXPECT_EQ(ZemDcType::getType(c.id).getId(), c.id);
  }
}

TEST(ZemDcType, ClosesBasesAndDerivesTypes) {
  // Int32 declares only 6 and 11; 11 brings in 10, 10 brings in 3, and 3 and 6 bring in 1.
  EXPECT_EQ(ZemDcType::getType(ZEMDC_INT32).getBaseTypes(), idSet({1, 3, 6, 10, 11}));
  EXPECT_EQ(ZemDcType::getType(ZEMDC_XMLELEMUNKNOWN).getBaseTypes(),
            idSet({1, 5, 36, 37, 38, 39, 46, 48, 49, 50, 51}));
  EXPECT_EQ(ZemDcType::getType(ZEMDC_NUMBER).getDerivedTypes(), idRange(11, 23));
  // Only TimeZone (34) names Duration (33) as a base.
  EXPECT_EQ(ZemDcType::getType(ZEMDC_DURATION).getDerivedTypes(), idSet({34}));
  ZemDcTypeIdSet bases60 = idSet({1, 5, 36, 37, 38, 39, 46, 48, 49, 50, 51});
  EXPECT_EQ(ZemDcType::getType(static_cast<ZemDcTypeId>(60)).getBaseTypes(), bases60);
  // A row is kept out of both of its own sets, which is why canCast has to test equality
  // separately.
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) {
    const ZemDcType& row = ZemDcType::getType(static_cast<ZemDcTypeId>(i));
    EXPECT_FALSE(row.getBaseTypes().isMember(row.getId())) << i;
    EXPECT_FALSE(row.getDerivedTypes().isMember(row.getId())) << i;
  }
}

TEST(ZemDcType, ConvertFromSets) {
  // The range comes from Number's row alone: it converts to 12 through 23, and it counts for
  // itself and its derived types 11 to 23. Hence 14 appears in its own set.
  EXPECT_EQ(ZemDcType::getType(ZEMDC_INT32).getCanConvertFromTypes(0),
            ZemDcTypeIdSet(idSet({7}).getMask() | idRange(10, 23).getMask()));
  // Each source here lists 30 itself: String, Date, DateTime, GYearMonth and GMonthDay.
  EXPECT_EQ(ZemDcType::getType(ZEMDC_GMONTH).getCanConvertFromTypes(0), idSet({7, 25, 27, 29, 32}));
  for (ZemDcTypeId id : {ZEMDC_BINARY, ZEMDC_BOOLEAN, ZEMDC_DATETIME, ZEMDC_DURATION,
                         ZEMDC_TIMEZONE, ZEMDC_XMLQNAME}) {
    EXPECT_EQ(ZemDcType::getType(id).getCanConvertFromTypes(0), idSet({7})) << id;
    EXPECT_EQ(ZemDcType::getType(id).getCanConvertFromTypes(1), idSet({7})) << id;
  }
}

TEST(ZemDcType, ConvertToSetsByOptions) {
  const ZemDcType& decimal = ZemDcType::getType(ZEMDC_DECIMAL);
  // Decimal is 21, so the numeric range 12 to 23 has a gap at its own id.
  ZemDcTypeIdSet plain(idRange(12, 20).getMask() | idSet({22, 23}).getMask());
  EXPECT_EQ(decimal.getCanConvertToTypes(0), plain);
  EXPECT_EQ(decimal.getCanConvertToTypes(1), idSet({22, 23}));
  // Bits other than 1 must not switch to the narrower set.
  for (uint32_t options : {2u, 4u, 0x100u}) EXPECT_EQ(decimal.getCanConvertToTypes(options), plain);
}

TEST(ZemDcType, FlagsAndCasts) {
  EXPECT_TRUE(ZemDcType::getType(ZEMDC_NUMBER).supportsToString());
  EXPECT_TRUE(ZemDcType::getType(ZEMDC_INTEGER).supportsToString());
  EXPECT_TRUE(ZemDcType::getType(ZEMDC_NUMBER).isInterface());
  EXPECT_FALSE(ZemDcType::getType(ZEMDC_OBJECTARRAY).supportsToString());
  for (uint32_t id = 36; id <= 62; ++id)  // the fields; 45 is the qualified-name value
    if (id != ZEMDC_XMLQNAME) {
      EXPECT_FALSE(ZemDcType::getType(static_cast<ZemDcTypeId>(id)).supportsToString()) << id;
    }
  EXPECT_FALSE(ZemDcType::getType(ZEMDC_XMLELEMSCALAR).isInterface());
  EXPECT_EQ(ZemDcType::getType(ZEMDC_XMLELEMARRAYROOT).getFlags(), 0u);
  EXPECT_TRUE(ZemDcType::canCast(ZEMDC_INT32, ZEMDC_NUMBER));
  // A cast goes only from a type to its bases, not down to a derived type.
  EXPECT_FALSE(ZemDcType::canCast(ZEMDC_NUMBER, ZEMDC_INT32));
  EXPECT_TRUE(ZemDcType::canCast(ZEMDC_STRING, ZEMDC_STRING));
  EXPECT_TRUE(ZemDcType::canCast(ZEMDC_TIMEZONE, ZEMDC_DURATION));
}

TEST(ZemDcTypeIdList, OrdersAndAppends) {
  // A set has no order of its own, so the list comes out ascending whatever order the ids were
  // given in.
  ZemDcTypeIdList fromSet(idSet({7, 3, 20}));
  ASSERT_EQ(fromSet.size(), 3u);
  EXPECT_EQ(fromSet.at(0), 3u);
  EXPECT_EQ(fromSet.at(1), 7u);
  EXPECT_EQ(fromSet.at(2), 20u);

  ZemDcTypeIdList list = idList({7, 14});
  // A single add appends even a member: the size grows to 3 while the set stays at two ids.
  list.add(ZEMDC_STRING);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.getSet(), idSet({7, 14}));

  ZemDcTypeIdList overlap = idList({20, 3});
  // 3 is already held and is skipped; 5 and 9 follow in ascending order.
  overlap.addSet(idSet({3, 9, 5}));
  ASSERT_EQ(overlap.size(), 4u);
  EXPECT_EQ(overlap.at(2), 5u);
  EXPECT_EQ(overlap.at(3), 9u);

  ZemDcTypeIdList target = idList({9});
  // 9 is dropped because the target had it, but 12 is kept twice: what is missing is decided once,
  // before the first append.
  target.add(idList({12, 9, 4, 12}));
  ASSERT_EQ(target.size(), 4u);
  EXPECT_EQ(target.at(1), 12u);
  EXPECT_EQ(target.at(2), 4u);
  EXPECT_EQ(target.at(3), 12u);
}

TEST(ZemDcTypeIdList, FromConstantData) {
  const ZemDcTypeIdListData data = {3, {14, 7, 14}};
  ZemDcTypeIdList list(data);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(2), ZEMDC_INT32);
  EXPECT_EQ(list.getSet(), idSet({7, 14}));
  // The count alone is refused, one above the limit of 64.
  const ZemDcTypeIdListData tooMany = {65, {}};
  EXPECT_EQ(raised([&] { ZemDcTypeIdList bad(tooMany); }).getReturnCode(), 21020u);
}

TEST(ZemDcTypeIdList, LimitsAreInternalChecks) {
  ZemDcTypeIdList list;
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) list.add(static_cast<ZemDcTypeId>(i));
  // All 64 places are taken, so the add fails although String is already a member.
  VobErrorFull full = raised([&] { list.add(ZEMDC_STRING); });
  EXPECT_EQ(full.getReturnCode(), 21020u);
  EXPECT_NE(full.getErrString().find("Check failed 'size() < ZEMDC_TYPEID_MAX'"), std::string::npos)
      << full.getErrString();
  VobErrorFull past = raised([&] { list.at(list.size()); });
  EXPECT_EQ(past.getReturnCode(), 21020u);
  EXPECT_NE(past.getErrString().find("ind < size()"), std::string::npos);
}

TEST(ZemDcTypeIdSet, MembershipThroughTheTable) {
  // Int32 has 11, 10 and 6 among its bases, so a set holding just one of them accepts it.
  for (int holder : {11, 10, 6}) EXPECT_TRUE(idSet({holder}).isMemberOrDerived(ZEMDC_INT32));
  EXPECT_TRUE(idSet({14}).isMemberOrBase(ZEMDC_NUMBER));
  EXPECT_FALSE(idSet({14}).isMemberOrDerived(ZEMDC_NUMBER));
  EXPECT_TRUE((idSet({1, 2}) & idSet({3})).isEmpty());
}

TEST(ZemDcOptionsText, NamesBits) {
  EXPECT_EQ(zemDcOptionsText(0, "opt"), "opt(NONE)");
  EXPECT_EQ(zemDcOptionsText(1, "opt"), "opt(MH_API)");
  EXPECT_EQ(zemDcOptionsText(6, "opt"), "opt(NO_CONVERT & NO_TO_STRING)");
  EXPECT_EQ(zemDcOptionsText(5, "opt"), "opt(MH_API & NO_TO_STRING)");
  // A bit without a name gives empty parentheses, which differs from the NONE written for zero.
  EXPECT_EQ(zemDcOptionsText(0x100, "opt"), "opt()");
  EXPECT_EQ(zemDcOptionsText(ZemDcOptions::NO_EXCEPTION, "opt"), "opt(NO_EXCEPTION)");
}

}  // namespace
