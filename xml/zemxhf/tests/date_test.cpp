// The date object through a script: parts, Value both ways, the obsolete
// interface and the live time zone.
#include "com/date.h"
#include "script_env.h"

namespace zemxhf_test {
namespace {

using Date = RegisteredServer;

TEST_F(Date, NewDateIsEmpty) {
  com::ComScript date = make(u"Zem.ZemDate");
  com::Variant value;
  // An empty date is not an error here: Value succeeds and answers VT_EMPTY. The obsolete
  // interface, whose Value is a plain DATE, has to fail for the same state.
  ASSERT_EQ(date.get(u"Value", &value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
  EXPECT_EQ(getI4(date, u"Status"), 0);
  EXPECT_EQ(getI4(date, u"IsDate"), 0);
  com::Variant zoneObject;
  ASSERT_EQ(date.get(u"TimeZone", &zoneObject), S_OK);
  com::ComScript zone = object(zoneObject);
  EXPECT_EQ(getI4(zone, u"Type"), 0);
  EXPECT_EQ(getI4(zone, u"Hours"), 0);
}

TEST_F(Date, SetGivesAnAutomationDate) {
  com::ComScript date = make(u"Zem.ZemDate");
  std::vector<com::Variant> args;
  // The parts go in as year, month, day, hour, minute, second, each as its own VT_I4 argument.
  for (int32_t part : {2004, 5, 15, 10, 20, 30}) args.push_back(com::Variant::ofI4(part));
  ASSERT_EQ(date.call(u"Set", args), S_OK);
  // Setting a time as well gives status 3, a date-time, where SetDate alone gives status 1, a
  // date. IsDate is true for neither more nor less than the plain date, so it reads 0 here and
  // IsDateTime reads -1, the VARIANT_BOOL for true.
  EXPECT_EQ(getI4(date, u"Status"), 3);
  EXPECT_EQ(getI4(date, u"IsDate"), 0);
  EXPECT_EQ(getI4(date, u"IsDateTime"), -1);
  com::Variant value;
  ASSERT_EQ(date.get(u"Value", &value), S_OK);
  ASSERT_EQ(value.vt, VT_DATE);
  SYSTEMTIME time{};
  // The platform converts the DATE back, so the check does not lean on the date class to confirm
  // its own arithmetic.
  ASSERT_TRUE(VariantTimeToSystemTime(value.date, &time));
  EXPECT_EQ(time.wYear, 2004);
  EXPECT_EQ(time.wMonth, 5);
  EXPECT_EQ(time.wHour, 10);
  EXPECT_EQ(time.wSecond, 30);
}

// Value read by status: partial kinds give text, others fail as stated.
TEST_F(Date, ValueByStatus) {
  // In each row the year is 2004 and the day 15; the row picks the month and then the status under
  // which Value is read. For {5, 5} the day is ignored and the text is "2004-05".
  struct Case {
    int32_t status, month;
    HRESULT hr;
    std::u16string text;
  };
  const Case cases[] = {
      {4, 5, S_OK, u"2004"},                           // gYear
      {5, 5, S_OK, u"2004-05"},                        // gYearMonth
      {9, 5, E_UNEXPECTED, u""},                       // no such status
      {1, 13, E_UNEXPECTED, u""},                      // the platform refuses month 13
      {8, 13, static_cast<HRESULT>(0x80044EF2), u""},  // gMonth 13: invalid date-time
  };
  for (const Case& c : cases) {
    // A new date for each row keeps the status and parts of one case out of the next.
    com::ComScript date = make(u"Zem.ZemDate");
    // SetDate takes month 13 without complaint. The parts are checked only when Value is read,
    // which is why the failures are expected from the get below and not here.
    ASSERT_EQ(date.call(u"SetDate", {com::Variant::ofI4(2004), com::Variant::ofI4(c.month),
                                     com::Variant::ofI4(15)}),
              S_OK);
    // Putting Status changes how the stored parts are read and leaves the parts alone: after
    // SetDate the status is 1, and 4 makes the same date read as a gYear.
    ASSERT_EQ(date.put(u"Status", com::Variant::ofI4(c.status)), S_OK);
    com::Variant value;
    EXPECT_EQ(date.get(u"Value", &value), c.hr) << "status " << c.status;
    if (c.hr == S_OK) {
      ASSERT_EQ(value.vt, VT_BSTR);
      EXPECT_EQ(std::u16string(com::bstrView(value.bstrVal)), c.text);
    } else {
      // A refused read must leave the result empty, so a caller can't mistake an old or half-built
      // value for an answer.
      EXPECT_EQ(value.vt, VT_EMPTY);
    }
  }
}

TEST_F(Date, TextValueKeepsMicrosecondsAndZone) {
  com::ComScript date = make(u"Zem.ZemDate");
  ASSERT_EQ(date.put(u"Value", com::Variant::ofText(u"2004-05-15T10:20:30.123456+02:00")), S_OK);
  EXPECT_EQ(getI4(date, u"Status"), 3);
  // The fraction is kept in microseconds, and Milliseconds is the whole part of a division by
  // 1000: 123456 gives 123, with the 456 dropped from the reading but not from the date.
  EXPECT_EQ(getI4(date, u"Microseconds"), 123456);
  EXPECT_EQ(getI4(date, u"Milliseconds"), 123);
  com::Variant zoneObject;
  ASSERT_EQ(date.get(u"TimeZone", &zoneObject), S_OK);
  com::ComScript zone = object(zoneObject);
  EXPECT_EQ(getI4(zone, u"Type"), 0);  // the date keeps its own zone
  // A gMonthDay text names just the month and the day, so the put changes those and the status,
  // which becomes 6. Value then writes only the named parts, although the year is still held.
  ASSERT_EQ(date.put(u"Value", com::Variant::ofText(u"--05-15")), S_OK);
  EXPECT_EQ(getI4(date, u"Status"), 6);
  EXPECT_EQ(getI4(date, u"Year"), 2004);  // parts a gMonthDay does not name stay
  EXPECT_EQ(getText(date, u"Value"), u"--05-15");
}

TEST_F(Date, RefusedValuesChangeNothing) {
  com::ComScript date = make(u"Zem.ZemDate");
  ASSERT_EQ(date.call(u"SetDate",
                      {com::Variant::ofI4(2004), com::Variant::ofI4(5), com::Variant::ofI4(15)}),
            S_OK);
  // Two kinds of refusal: an integer is a type that Value does not take, giving E_INVALIDARG,
  // while a text has the right type but fails to parse, giving 0x80040000 plus 20202 (0x4EEA).
  EXPECT_EQ(date.put(u"Value", com::Variant::ofI4(7)), E_INVALIDARG);
  EXPECT_EQ(date.put(u"Value", com::Variant::ofText(u"no date")), static_cast<HRESULT>(0x80044EEA));
  EXPECT_EQ(getI4(date, u"Status"), 1);
  EXPECT_EQ(getI4(date, u"Day"), 15);
  // An empty VARIANT is accepted, unlike the two values above, and resets the date: the status
  // goes to 0 and the parts are cleared with it.
  ASSERT_EQ(date.put(u"Value", com::Variant()), S_OK);
  EXPECT_EQ(getI4(date, u"Status"), 0);
  EXPECT_EQ(getI4(date, u"Day"), 0);
}

TEST_F(Date, MillisecondsAndMicrosecondsShareTheFraction) {
  com::ComScript date = make(u"Zem.ZemDate");
  ASSERT_EQ(date.put(u"Microseconds", com::Variant::ofI4(123456)), S_OK);
  EXPECT_EQ(getI4(date, u"Milliseconds"), 123);
  // Putting Milliseconds replaces the whole fraction and not just its upper digits: 7 becomes 7000
  // microseconds, and the 456 left from 123456 does not survive.
  ASSERT_EQ(date.put(u"Milliseconds", com::Variant::ofI4(7)), S_OK);
  EXPECT_EQ(getI4(date, u"Microseconds"), 7000);
}

TEST_F(Date, ObsoleteInterfaceGivesOnlyAutomationDates) {
  com::ComScript date = make(u"Zem.ZemDate");
  com::Ptr<IZemDate1> old;
  // This is a second interface on the same object, so what the script puts below is seen through
  // the old pointer and the other way round.
  ASSERT_EQ(date.object()->QueryInterface(IID_IZemDate1, old.putVoid()), S_OK);
  DATE value = 0;
  EXPECT_EQ(old->get_Value(&value), E_FAIL);  // a new, empty date
  ASSERT_EQ(date.put(u"Year", com::Variant::ofI4(2004)), S_OK);
  // With status 4 the current interface answers Value with a text. The old one can return only a
  // DATE, so it has no way to express a lone year and fails.
  ASSERT_EQ(date.put(u"Status", com::Variant::ofI4(4)), S_OK);
  EXPECT_EQ(old->get_Value(&value), E_FAIL);  // a gYear
  // SetDate also moves the status from gYear to date, and that makes the next read succeed.
  ASSERT_EQ(old->SetDate(2004, 5, 15), S_OK);
  ASSERT_EQ(old->get_Value(&value), S_OK);
  EXPECT_EQ(old->get_Value(nullptr), E_POINTER);
  int32_t msecs = -1;
  ASSERT_EQ(old->get_Msecs(&msecs), S_OK);
  EXPECT_EQ(msecs, 0);
  // A declared name of the obsolete interface, so any case resolves.
  OLECHAR name[] = u"msecs";
  // GetIDsOfNames takes non-const strings, so the name is a local array and not a pointer to a
  // literal.
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(old->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 14);
}

TEST_F(Date, TimeZoneObjectsShareTheDatesZone) {
  // Both scripts are declared outside the block so that they outlive the date's own script.
  com::ComScript zoneA, zoneB;
  {
    com::ComScript date = make(u"Zem.ZemDate");
    com::Variant a, b;
    ASSERT_EQ(date.get(u"TimeZone", &a), S_OK);
    ASSERT_EQ(date.get(u"TimeZone", &b), S_OK);
    // Each read of TimeZone makes a new object. The identities differ, yet both objects work on
    // the one zone held by the date, which the puts through zoneA and the reads through zoneB
    // show.
    EXPECT_NE(a.pdispVal, b.pdispVal);
    zoneA = object(a);
    zoneB = object(b);
  }  // the date's script is gone; the views keep the date alive
  ASSERT_EQ(zoneA.put(u"Hours", com::Variant::ofI4(5)), S_OK);
  ASSERT_EQ(zoneA.put(u"Type", com::Variant::ofI4(2)), S_OK);
  EXPECT_EQ(getI4(zoneB, u"Hours"), 5);
  EXPECT_EQ(getI4(zoneB, u"Type"), 2);
}

TEST_F(Date, TimeZonePutCopiesAZoneObject) {
  com::ComScript date = make(u"Zem.ZemDate");
  com::ComScript zone = make(u"Zem.ZemTimeZone");
  ASSERT_EQ(zone.put(u"Type", com::Variant::ofI4(3)), S_OK);
  ASSERT_EQ(zone.put(u"Hours", com::Variant::ofI4(4)), S_OK);
  ASSERT_EQ(date.put(u"TimeZone", com::Variant::ofDispatch(zone.object())), S_OK);
  ASSERT_EQ(zone.put(u"Hours", com::Variant::ofI4(9)), S_OK);  // a copy was taken
  com::Variant view;
  // The view is taken before the refused put further down. Views are live, so it would show any
  // change that put made to the date's zone.
  ASSERT_EQ(date.get(u"TimeZone", &view), S_OK);
  com::ComScript dateZone = object(view);
  EXPECT_EQ(getI4(dateZone, u"Hours"), 4);
  EXPECT_EQ(getI4(dateZone, u"Type"), 3);
  com::ComScript other = make(u"Zem.ZemQName");
  // An object of another class is refused by what it is, although it arrives as the same
  // VT_DISPATCH as a time zone would.
  EXPECT_EQ(date.put(u"TimeZone", com::Variant::ofDispatch(other.object())), E_INVALIDARG);
  EXPECT_EQ(getI4(dateZone, u"Hours"), 4);
}

}  // namespace
}  // namespace zemxhf_test
