#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/hf_test.h"
#include "testing/typed_handle.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::getString;
using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;

ZEMDATE date(uint32_t version, uint32_t status) {
  ZEMDATE record;
  std::memset(&record, 0, sizeof record);
  record.Signature = ZEMDATE_SIGNATURE;
  record.Version = version;
  record.Status = status;
  return record;
}

TEST(Dates, DateTimeWithFractionAndZone) {
  const Closer message(parseXml("<a><d/></a>"));
  ZEMDATE in = date(2, ZEMDATE_DATETIME);
  in.Year = 2004;
  in.Month = 2;
  in.Day = 29;
  in.Hours = 23;
  in.Minutes = 59;
  in.Seconds = 58;
  in.Milliseconds = 1500;
  in.TimeZoneType = ZEMTIMEZONE_TYPE_POS;
  in.TimeZoneHours = 2;
  in.TimeZoneMinutes = 30;
  const ZEMFLDOPT micro = fieldOpt(1, ZEMFLDOPT_MICROSECONDS);
  ASSERT_EQ(zemSetDate(message.get(), "d", &in, &micro, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "d"), "2004-02-29T23:59:58.001500+02:30");
  ZEMDATE out = date(2, 0);
  ASSERT_EQ(zemGetDate(message.get(), "d", &out, &micro, nullptr), 1) << lastDetail();
  EXPECT_EQ(out.Status, ZEMDATE_DATETIME);
  EXPECT_EQ(out.Year, 2004);
  EXPECT_EQ(out.Seconds, 58);
  EXPECT_EQ(out.Milliseconds, 1500);
  EXPECT_EQ(out.TimeZoneType, ZEMTIMEZONE_TYPE_POS);
  EXPECT_EQ(out.TimeZoneMinutes, 30u);
  ZEMDATE millis = date(2, 0);
  ASSERT_EQ(zemGetDate(message.get(), "d", &millis, nullptr, nullptr), 1);
  EXPECT_EQ(millis.Milliseconds, 1);
}

TEST(Dates, VersionOneRecords) {
  const Closer message(parseXml("<a><t/></a>"));
  ZEMDATE in = date(1, ZEMDATE_TIME);
  in.Hours = 10;
  in.Minutes = 20;
  in.Seconds = 30;
  in.Milliseconds = 500;  // not read from a version-1 record
  ASSERT_EQ(zemSetDate(message.get(), "t", &in, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "t"), "10:20:30.000");
  ASSERT_EQ(zemSetString(message.get(), "t", "10:20:30.250Z", -1, nullptr, nullptr), 1);
  ZEMDATE out = date(1, 0);
  out.TimeZoneType = 77;
  ASSERT_EQ(zemGetDate(message.get(), "t", &out, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(out.Status, ZEMDATE_TIME);
  EXPECT_EQ(out.Milliseconds, 250);
  EXPECT_EQ(out.TimeZoneType, 77u);
}

TEST(Dates, PartialDatesAndRefusals) {
  const Closer message(parseXml("<a><g>2004-07</g></a>"));
  ZEMDATE out = date(2, 0);
  out.Day = 9;
  ASSERT_EQ(zemGetDate(message.get(), "g", &out, nullptr, nullptr), 1) << lastDetail();
  // A text converts to the first date kind that reads it; check the parts.
  EXPECT_NE(out.Status, ZEMDATE_NONE);
  ZEMDATE bad = date(2, 9);
  EXPECT_EQ(zemSetDate(message.get(), "g", &bad, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20210u);
  EXPECT_EQ(lastDetail(), "The ZEMDATE structure has an invalid Status value.");
  EXPECT_EQ(getString(message.get(), "g"), "2004-07");
  ZEMDATE gym = date(2, ZEMDATE_GYEARMONTH);
  gym.Year = 1999;
  gym.Month = 12;
  ASSERT_EQ(zemSetDate(message.get(), "g", &gym, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "g"), "1999-12");
  ZEMDATE v3 = date(3, ZEMDATE_DATE);
  EXPECT_EQ(zemGetDate(message.get(), "g", &v3, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid value of the Version field.");
  const ZEMFLDOPT both = fieldOpt(3, ZEMFLDOPT_MILLISECONDS | ZEMFLDOPT_MICROSECONDS);
  EXPECT_EQ(zemGetDate(message.get(), "g", &out, &both, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
  const ZEMFLDOPT property = fieldOpt(3, 0, 0, 1);
  EXPECT_EQ(zemGetDate(message.get(), "g", &out, &property, nullptr), 0);
  EXPECT_EQ(lastCode(), 20402u);
  EXPECT_EQ(zemGetDate(message.get(), "g", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
}

TEST(Dates, TypedPartialDate) {
  zemhf_test::TypedHandle typed;
  ASSERT_EQ(zemSetString(typed.handle(), "gy", "2004", -1, nullptr, nullptr), 1) << lastDetail();
  ZEMDATE out = date(2, 0);
  out.Month = out.Day = out.Hours = out.Milliseconds = 9;
  ASSERT_EQ(zemGetDate(typed.handle(), "gy", &out, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(out.Status, ZEMDATE_GYEAR);
  EXPECT_EQ(out.Year, 2004);
  EXPECT_EQ(out.Month, 0);
  EXPECT_EQ(out.Day, 0);
  EXPECT_EQ(out.Hours, 0);
  EXPECT_EQ(out.Milliseconds, 0);
  ZEMDATE gyear = date(2, ZEMDATE_GYEAR);
  gyear.Year = 1999;
  ASSERT_EQ(zemSetDate(typed.handle(), "gy", &gyear, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(typed.handle(), "gy"), "1999");
}

ZEMQNAME qname() {
  ZEMQNAME record;
  std::memset(&record, 0, sizeof record);
  record.Signature = ZEMQNAME_SIGNATURE;
  record.Version = 1;
  return record;
}

TEST(QNames, FormsAndRefusals) {
  const Closer message(parseXml("<a xmlns:p='urn:p'><q/></a>"));
  ZEMQNAME byName = qname();
  byName.Name = "p:local";
  byName.NameLen = -1;
  byName.NsUri = "urn:p";
  byName.NsUriLen = 5;
  ASSERT_EQ(zemSetQName(message.get(), "q", &byName, nullptr, nullptr), 1) << lastDetail();
  ZEMQNAME out = qname();
  ASSERT_EQ(zemGetQName(message.get(), "q", &out, nullptr, nullptr), 1) << lastDetail();
  EXPECT_STREQ(out.LocalPart, "local");
  EXPECT_STREQ(out.NsPrefix, "p");
  EXPECT_EQ(out.NsPrefixLen, 1);
  EXPECT_STREQ(out.NsUri, "urn:p");
  EXPECT_STREQ(out.Name, "p:local");

  struct Case {
    const char* name;
    ZEMQNAME record;
    const char* detail;
  };
  auto with = [](auto change) {
    ZEMQNAME record = qname();
    change(record);
    return record;
  };
  const char* kEither = "Either a name or a local part and a prefix should be specified.";
  const Case cases[] = {
      {"prefix only", with([](ZEMQNAME& r) {
         r.NsPrefix = "p";
         r.NsPrefixLen = -1;
       }),
       kEither},
      {"name and local part", with([](ZEMQNAME& r) {
         r.Name = "n";
         r.NameLen = -1;
         r.LocalPart = "l";
         r.LocalPartLen = -1;
       }),
       kEither},
      {"null uri with a length", with([](ZEMQNAME& r) {
         r.LocalPart = "l";
         r.LocalPartLen = -1;
         r.NsUriLen = 4;
       }),
       "Non-zero length specified for null string pointer."},
      {"length -2", with([](ZEMQNAME& r) { r.NameLen = -2; }), "Invalid string length of -2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zemSetQName(message.get(), "q", &c.record, nullptr, nullptr), 0) << c.name;
    EXPECT_EQ(lastCode(), 20218u) << c.name;
    EXPECT_EQ(lastDetail(), c.detail) << c.name;
  }
  ZEMQNAME local = qname();
  local.LocalPart = "plain";
  local.LocalPartLen = -1;
  local.NsUriLen = -1;  // null URI with -1: empty
  ASSERT_EQ(zemSetQName(message.get(), "q", &local, nullptr, nullptr), 1) << lastDetail();
  ASSERT_EQ(zemGetQName(message.get(), "q", &out, nullptr, nullptr), 1) << lastDetail();
  ASSERT_NE(out.NsPrefix, nullptr);
  EXPECT_STREQ(out.NsPrefix, "");
  EXPECT_EQ(out.NsPrefixLen, 0);
  EXPECT_STREQ(out.LocalPart, "plain");
  ZEMQNAME v2 = qname();
  v2.Version = 2;
  EXPECT_EQ(zemGetQName(message.get(), "q", &v2, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid value of the Version field.");
}

TEST(Durations, SignAndFraction) {
  const Closer message(parseXml("<a><d/></a>"));
  ZEMDURATION in;
  std::memset(&in, 0, sizeof in);
  in.Signature = ZEMDURATION_SIGNATURE;
  in.Version = 1;
  in.Days = 1;
  in.Negative = 7;
  in.Milliseconds = 250;
  ASSERT_EQ(zemSetDuration(message.get(), "d", &in, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(getString(message.get(), "d"), "-P1DT0.250000000S");
  ZEMDURATION out = in;
  out.Negative = 0;
  out.Days = 0;
  ASSERT_EQ(zemGetDuration(message.get(), "d", &out, nullptr, nullptr), 1) << lastDetail();
  EXPECT_EQ(out.Negative, 1u);
  EXPECT_EQ(out.Days, 1u);
  EXPECT_EQ(out.Milliseconds, 250u);
  const ZEMFLDOPT micro = fieldOpt(2, ZEMFLDOPT_MICROSECONDS);
  ASSERT_EQ(zemGetDuration(message.get(), "d", &out, &micro, nullptr), 1);
  EXPECT_EQ(out.Milliseconds, 250000u);
  in.Signature = 0;
  EXPECT_EQ(zemSetDuration(message.get(), "d", &in, nullptr, nullptr), 0);
  EXPECT_EQ(lastCode(), 20217u);
}

}  // namespace
