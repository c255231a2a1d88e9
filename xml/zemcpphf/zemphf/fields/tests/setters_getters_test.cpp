/*
 * Checks how values travel between C++ types and typed XML fields, in both directions. The tables
 * and tests write through a handle, then read the text back or compare the error raised. A
 * conversion may be refused by the pair of types, before the value is looked at, or by the value
 * itself, and different tests pin each kind. The remaining tests cover default values, copies from
 * field to field and the types that fields report.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "testing/typed_message.h"
#include "zemutil/data_buffer.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;
using zemphf_test::typedMessage;

TEST(SettersTest, Table) {
  // Each row sets one value on a fresh message; a stored value reads back
  // as the text given, a refused one leaves the field's old text.
  const struct {
    const char* field;
    // Text the field holds before the call; an empty one means the element is left out of the
    // message.
    const char* old;
    // Each lambda picks a particular set overload through its argument type, so the literal
    // suffixes and casts matter. For example, 300 goes through the int overload and is refused by
    // the u8 field, which keeps its 5, while 200u goes through the unsigned one and is stored.
    std::function<void(const ZemField&)> set;
    // 0 means the value was accepted. 20202 marks a failed conversion, 20210 a date or time whose
    // content is refused: second 60 passes at 23:59 but not at 12:00.
    uint32_t code;
    const char* stored;
  } cases[] = {
      {"i32", "", [](const ZemField& f) { f.set(3.5); }, 20202, ""},
      {"i32", "", [](const ZemField& f) { f.set(u8("3")); }, 0, "3"},
      {"i32", "", [](const ZemField& f) { f.set(-4); }, 0, "-4"},
      {"u8", "5", [](const ZemField& f) { f.set(300); }, 20202, "5"},
      {"u8", "", [](const ZemField& f) { f.set(200u); }, 0, "200"},
      {"i64", "", [](const ZemField& f) { f.set(1099511627776L); }, 0, "1099511627776"},
      {"i64", "", [](const ZemField& f) { f.set(static_cast<ZEMINT64>(-5)); }, 0, "-5"},
      {"dbl", "", [](const ZemField& f) { f.set(2.5); }, 0, "2.5E0"},
      {"str", "", [](const ZemField& f) { f.setBool(true); }, 0, "true"},
      {"flag", "", [](const ZemField& f) { f.set(u8("1")); }, 0, "true"},
      {"flag", "", [](const ZemField& f) { f.set(u8("TRUE")); }, 20202, ""},
      {"tm", "", [](const ZemField& f) { f.set(ZemDateEx(23, 59, 60, 0)); }, 0, "23:59:60.000"},
      {"tm", "", [](const ZemField& f) { f.set(ZemDateEx(24, 0, 0, 0)); }, 0, "24:00:00.000"},
      {"tm", "", [](const ZemField& f) { f.set(ZemDateEx(12, 0, 60, 0)); }, 20210, ""},
      {"dt", "",
       [](const ZemField& f) {
         // The field keeps only a date, so the impossible hour 25 is neither stored nor refused,
         // and the row expects 2012-05-15.
         ZemDateEx date(2012, 5, 15);
         date.setHours(25);
         f.set(date);
       },
       0, "2012-05-15"},
      {"gy", "",
       [](const ZemField& f) {
         // The status tells which parts count. With GYEAR the result is the bare year 1999; a date
         // whose status is NONE is refused with 20210, as the dt row below shows.
         ZemDateEx year;
         year.setYear(1999);
         year.setStatus(ZemDateEx::GYEAR);
         f.set(year);
       },
       0, "1999"},
      {"dt", "", [](const ZemField& f) { f.set(ZemDateEx()); }, 20210, ""},
      {"hex", "", [](const ZemField& f) { f.set("\x01\xAB", 2); }, 0, "01AB"},
  };
  for (const auto& c : cases) {
    // For the u8 row with old text 5 this gives <root><u8>5</u8></root>; rows without old text get
    // an empty root.
    const std::string xml =
        std::string("<root>") +
        (*c.old ? std::string("<") + c.field + ">" + c.old + "</" + c.field + ">" : std::string()) +
        "</root>";
    const zemphf_test::Handle msg = typedMessage(xml);
    const ZemField field = msg.getField(u8(c.field));
    std::string detail;
    EXPECT_EQ(codeOf([&] { c.set(field); }, &detail), c.code) << c.field << " " << detail;
    // Skips the read when a refused row had no old text, since there is nothing to compare.
    // Otherwise a refusal must leave the old text in place, so u8 still reads 5 after 300.
    if (*c.stored || *c.old) {
      EXPECT_EQ(text(field), c.code == 0 ? c.stored : c.old) << c.field;
    }
  }
}

TEST(SettersTest, FailureTexts) {
  const zemphf_test::Handle msg = typedMessage();
  std::string detail;
  // Only the message matters here; the code for this value is checked in the table above.
  codeOf([&] { msg.getField(u8("tm")).set(ZemDateEx(12, 0, 60, 0)); }, &detail);
  EXPECT_EQ(detail.rfind("Invalid seconds: 60.", 0), 0u) << detail;
  codeOf([&] { msg.getField(u8("dt")).set(ZemDateEx()); }, &detail);
  EXPECT_EQ(detail, "Status of date object is NONE.");
  // The date itself is left unset, yet the error speaks of hours and not of the status NONE
  // reported just above. The zone is therefore checked before the status.
  ZemDateEx badZone;
  badZone.getTimeZone().setType(ZemTimeZone::POS);
  badZone.getTimeZone().setHours(20);
  EXPECT_EQ(codeOf([&] { msg.getField(u8("dt")).set(badZone); }, &detail), 20210u);
  EXPECT_NE(detail.find("hours"), std::string::npos) << detail;
  ZemDateEx badStatus(1, 2, 3);
  // The cast makes a status outside the enumeration, and the message must repeat its number.
  badStatus.setStatus(static_cast<ZemDateEx::Status>(9));
  EXPECT_EQ(codeOf([&] { msg.getField(u8("dt")).set(badStatus); }, &detail), 20210u);
  EXPECT_EQ(detail, "Invalid status of the date object 9.");
  // A valid status is restored first, so that the unknown zone type is the only thing left to
  // refuse. It has its own code, 20216, unlike the range errors.
  badStatus.setStatus(ZemDateEx::DATE);
  badStatus.getTimeZone().setType(static_cast<ZemTimeZone::Type>(7));
  EXPECT_EQ(codeOf([&] { msg.getField(u8("dt")).set(badStatus); }, &detail), 20216u);
  EXPECT_EQ(detail, "Unknown timezone type '7' specified.");
}

TEST(SettersTest, FractionsAreCheckedBeforeMultiplying) {
  const zemphf_test::Handle msg = typedMessage();
  const ZemField tm = msg.getField(u8("tm"));
  // The valid range is 0 to 999999, and the first two values lie just outside it. The third
  // catches a check made too late: 4294968 times 1000 is 4294968000, which wraps in 32 bits to 704
  // and would look like a valid nanosecond count.
  for (int micros : {1000000, -1, 4294968}) {
    ZemDateEx time(1, 2, 3, 0);
    time.setMicroseconds(micros);
    std::string detail;
    EXPECT_EQ(codeOf([&] { tm.set(time); }, &detail), 20210u) << micros;
    EXPECT_EQ(detail.rfind("Invalid nanoseconds: ", 0), 0u) << detail;
  }
  ZemDuration duration;
  // Durations need the same early check, so the wrapping value is tried there too.
  duration.setMicroseconds(4294968);
  EXPECT_EQ(codeOf([&] { msg.getField(u8("dur")).set(duration); }), 20210u);
  ZemDateEx time(1, 2, 3, 0);
  // 1500 is more than one millisecond, so reading it back shows that the digits below the
  // millisecond survive.
  time.setMicroseconds(1500);
  tm.set(time);
  ZemDateEx read;
  tm.get(read);
  EXPECT_EQ(read.getMicroseconds(), 1500);
  EXPECT_EQ(read.getStatus(), ZemDateEx::TIME);
}

TEST(SettersTest, LongIsNeverTruncated) {
  const zemphf_test::Handle msg = typedMessage();
  // 2 to the power 40 has its low 32 bits all zero, so any step through a 32-bit integer would
  // turn it into 0. The shift needs a long of 64 bits.
  const long big = 1L << 40;
  msg.getField(u8("i64")).set(big);
  long back = 0;
  msg.getField(u8("i64")).get(back);
  EXPECT_EQ(back, big);
  // A different power of two, so that the value left from the signed write cannot pass for this
  // one.
  unsigned long ubig = 1UL << 41;
  msg.getField(u8("i64")).set(ubig);
  ZEMINT64 read = 0;
  msg.getField(u8("i64")).get(read);
  EXPECT_EQ(read, static_cast<ZEMINT64>(ubig));
  // Too wide for the field: it must be refused, not cut down to fit.
  EXPECT_EQ(codeOf([&] { msg.getField(u8("i32")).set(big); }), 20202u);
}

// Shared text of the refusals by type. A setter puts its own words in front of it, so it is
// searched for there, while in the getters the message begins with it.
constexpr const char kNoRoad[] =
    "Requested type(s) is not supported by the object and conversion cannot be done.";

// A floating value meets the type table before any conversion runs: with
// the helper APIs' rules no road leads from it to an integer, in either
// direction, and that is what the refusal says.
TEST(GettersTest, FloatingValuesHaveNoRoadToIntegers) {
  const zemphf_test::Handle msg = typedMessage("<root><i32>42</i32><dbl>5.0</dbl></root>");
  std::string detail;
  // 5.0 has an exact integer value and is still refused, which shows that the types decide and not
  // the number.
  EXPECT_EQ(codeOf([&] { msg.getField(u8("i32")).set(5.0); }, &detail), 20202u);
  EXPECT_EQ(detail.rfind("Cannot set Double to ", 0), 0u) << detail;
  EXPECT_NE(detail.find(kNoRoad), std::string::npos) << detail;
  ZEMINT64 read = 7;
  EXPECT_EQ(codeOf([&] { msg.getField(u8("dbl")).get(read); }, &detail), 20202u);
  EXPECT_EQ(detail.rfind(kNoRoad, 0), 0u) << detail;
}

// Whatever form a floating text takes, a 64-bit integer read refuses it by
// the type table; only an integer the double field carries reads as one.
TEST(GettersTest, FloatingTextsHaveNoRoadToWideIntegers) {
  const struct {
    const char* text;
    // Selects which 64-bit overload the row reads through.
    bool wantUnsigned;
    uint32_t code;
    ZEMUINT64 value;
  } cases[] = {
      {"5.0", false, 20202, 0},
      {"123456789012345678.0", false, 20202, 0},
      {"5.0E0", false, 20202, 0},
      {"1.23456789012345678E17", true, 20202, 0},
      {"1.5", false, 20202, 0},
      {"9007199254740993.5", true, 20202, 0},
      {"9007199254740993", false, 0, 9007199254740993u},
      {"18446744073709551615", true, 0, 18446744073709551615u},
  };
  // 9007199254740993 is 2 to the power 53 plus 1, which a double cannot hold, so reading it
  // exactly proves that the value did not pass through one. 18446744073709551615 is the largest
  // unsigned 64-bit value and would not fit the signed read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const zemphf_test::Handle msg =
        typedMessage("<root><dbl>" + std::string(c.text) + "</dbl></root>");
    ZEMINT64 s = 7;
    ZEMUINT64 u = 7;
    std::string detail;
    const uint32_t code = c.wantUnsigned ? codeOf([&] { msg.getField(u8("dbl")).get(u); }, &detail)
                                         : codeOf([&] { msg.getField(u8("dbl")).get(s); }, &detail);
    EXPECT_EQ(code, c.code) << detail;
    if (c.code != 0) {
      EXPECT_EQ(detail.rfind(kNoRoad, 0), 0u) << detail;
    } else {
      // The signed result is cast so that one expected column serves both overloads.
      EXPECT_EQ(c.wantUnsigned ? u : static_cast<ZEMUINT64>(s), c.value);
    }
  }
}

TEST(GettersTest, ConversionsAndEmptyFields) {
  const zemphf_test::Handle msg =
      typedMessage("<root><i32>42</i32><dbl>1.5</dbl><str> 1 </str><gy>2001</gy></root>");
  // Starts at 5 to show that reading an empty field raises 20204 and still sets the variable to 0.
  int i = 5;
  EXPECT_EQ(codeOf([&] { msg.getField(u8("u8")).get(i); }), 20204u);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(codeOf([&] { msg.getField(u8("dbl")).get(i); }), 20202u);
  double d = 0;
  msg.getField(u8("i32")).get(d);
  EXPECT_EQ(d, 42.0);
  // The text is a 1 with a space on each side, so reading a bool from a string must ignore
  // surrounding blanks.
  EXPECT_TRUE(msg.getField(u8("str")).getBool());
  ZemDateEx date;
  msg.getField(u8("gy")).get(date);
  EXPECT_EQ(date.getStatus(), ZemDateEx::GYEAR);
  EXPECT_EQ(date.getYear(), 2001);
  ZemDate old(1, 2, 3);
  std::string detail;
  // The older date class cannot take a lone year. Unlike the int above, the target is left alone
  // and keeps its year 1.
  EXPECT_EQ(codeOf([&] { msg.getField(u8("gy")).get(old); }, &detail), 20202u);
  EXPECT_EQ(detail.rfind("XML Schema date format is not supported.", 0), 0u);
  EXPECT_EQ(old.getYear(), 1);
  ZemDataBuffer untouched;
  EXPECT_NE(codeOf([&] { msg.getField(u8("hex")).get(untouched); }), 0u);
  EXPECT_EQ(untouched.getDataLen(), 0u);
}

TEST(SettersTest, DefaultValuesAreReadOnly) {
  const zemphf_test::Handle msg = typedMessage();
  // The handle stands for the declared default, 7, and not for an element in the message. It can
  // be read like a field, but each attempt to change it is refused with 20305.
  const ZemField dflt = msg.getField(u8("dflt")).getDefault();
  ASSERT_FALSE(dflt.isInvalid());
  EXPECT_TRUE(dflt.isDefaultValue());
  EXPECT_EQ(std::string(dflt.getName().getUtf8()), "#defaultValue");
  int value = 0;
  dflt.get(value);
  EXPECT_EQ(value, 7);
  std::string detail;
  EXPECT_EQ(codeOf([&] { dflt.set(1); }, &detail), 20305u);
  EXPECT_EQ(detail.rfind("Field is read-only.\nField: ", 0), 0u) << detail;
  EXPECT_EQ(codeOf([&] { dflt.setEmpty(); }), 20305u);
  EXPECT_EQ(dflt.getNumOfFields(), 0u);
  EXPECT_NE(dflt.getFlags() & ZemField::FLAG_DEFAULT_VALUE, 0u);
  // A field without a default yields an invalid handle rather than an error, so callers test
  // isInvalid.
  EXPECT_TRUE(msg.getField(u8("i32")).getDefault().isInvalid());
}

TEST(SettersTest, FieldFromFieldAndSameObject) {
  const zemphf_test::Handle msg = typedMessage("<root><i32>12</i32></root>");
  const ZemField target = msg.getField(u8("i64"));
  target.set(msg.getField(u8("i32")));
  EXPECT_EQ(text(target), "12");
  // A second handle on the same field. The refusal goes by the object behind the handles, so
  // different handle variables do not hide a self-copy.
  const ZemField copy = target;
  std::string detail;
  EXPECT_EQ(codeOf([&] { target.set(copy); }, &detail), 20312u);
  EXPECT_EQ(detail, "Source and target fields are the same object.");
}

TEST(SettersTest, FieldReadBeforeACopyReadsTheCopiedValue) {
  const zemphf_test::Handle msg = typedMessage("<root><i32>12</i32><str>old</str></root>");
  const ZemField target = msg.getField(u8("str"));
  // This read has to come before the copy: it gives the handle a chance to remember the old text.
  // Afterwards both the old handle and a fresh lookup must show 12.
  ASSERT_EQ(text(target), "old");
  target.set(msg.getField(u8("i32")));
  EXPECT_EQ(text(target), "12");
  EXPECT_EQ(text(msg.getField(u8("str"))), "12");
}

TEST(TypesTest, EnumerationsOfTheFields) {
  const zemphf_test::Handle msg = typedMessage();
  const struct {
    const char* field;
    ZemField::Type type;
    ZemField::NumericType num;
    ZemField::DateType date;
  } cases[] = {
      {"i32", ZemField::TYPE_NUMBER, ZemField::NTYPE_INT32, ZemField::DTYPE_NONE},
      {"u8", ZemField::TYPE_NUMBER, ZemField::NTYPE_UINT8, ZemField::DTYPE_NONE},
      {"dbl", ZemField::TYPE_NUMBER, ZemField::NTYPE_DOUBLE, ZemField::DTYPE_NONE},
      {"str", ZemField::TYPE_STRING, ZemField::NTYPE_NONE, ZemField::DTYPE_NONE},
      {"flag", ZemField::TYPE_BOOL, ZemField::NTYPE_NONE, ZemField::DTYPE_NONE},
      {"tm", ZemField::TYPE_DATE, ZemField::NTYPE_NONE, ZemField::DTYPE_TIME},
      {"gy", ZemField::TYPE_DATE, ZemField::NTYPE_NONE, ZemField::DTYPE_GYEAR},
      {"dur", ZemField::TYPE_DURATION, ZemField::NTYPE_NONE, ZemField::DTYPE_NONE},
      {"hex", ZemField::TYPE_BINARY, ZemField::NTYPE_NONE, ZemField::DTYPE_NONE},
      {"list", ZemField::TYPE_NUMBER, ZemField::NTYPE_INT32, ZemField::DTYPE_NONE},
  };
  for (const auto& c : cases) {
    const ZemField field = msg.getField(u8(c.field));
    EXPECT_EQ(field.getType(), c.type) << c.field;
    EXPECT_EQ(field.getNumericType(), c.num) << c.field;
    EXPECT_EQ(field.getDateType(), c.date) << c.field;
  }
  // In the table the list reports the number type of its items, so being an array shows only
  // through isArray and the flag.
  const ZemField list = msg.getField(u8("list"));
  EXPECT_TRUE(list.isArray());
  EXPECT_NE(list.getFlags() & ZemField::FLAG_ARRAY, 0u);
  // The length is set first so that index 1 exists. Indexes count from 0, so the 9 goes into the
  // second item, and the bracket operator must reach the same one as at.
  list.setArrayLen(2);
  list.at(1).set(9);
  EXPECT_EQ(list.getArrayLen(), 2u);
  EXPECT_EQ(text(list[1]), "9");
  EXPECT_EQ(msg.getType(), ZemField::TYPE_GROUP);
  EXPECT_TRUE(msg.isGroup());
}

}  // namespace
