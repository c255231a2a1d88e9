// VariantChangeType as the servers use it, one table of cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>

#include "com/server.h"
#include "comtest.h"
#include "vela_test/user_locale.h"

namespace {

// An object whose DISPID 0 value is 5: the obsolete counter interface of
// the test library, served from this program.
class FiveObject : public com::ObjectRoot, public com::Dispatch<ICounter1> {
 public:
  // One pointer answers both ids, as ICounter1 can be used as an IDispatch. The conversion tests
  // reach the value 5 through that dispatch interface.
  IUnknown* findInterface(REFIID iid) {
    return iid == IID_ICounter1 || iid == IID_IDispatch ? static_cast<ICounter1*>(this) : nullptr;
  }
  HRESULT get_Value(int32_t* value) override {
    *value = 5;
    return S_OK;
  }
  HRESULT Increment() override { return E_NOTIMPL; }
};

com::Module& localModule() {
  // Built on the first call and then kept until the program ends, so an object made with this
  // module never outlives it within a test.
  static com::Module module("com_tests", COMTESTLib::library(), {},
                            com::ServedClasses::kEveryListed);
  return module;
}

com::Variant text(std::u16string_view t) { return com::Variant::ofText(t); }
com::Variant r8(double v) { return com::Variant::ofR8(v); }
com::Variant i4(int32_t v) { return com::Variant::ofI4(v); }
// Builds magnitude / 10^scale, so 1235 with scale 2 is 12.35. Only the low 64 bits are set here; a
// test that needs all 96 writes Hi32 afterwards. The type goes in last because a DECIMAL overlays
// the whole VARIANT, its type word included.
com::Variant decimal(uint64_t magnitude, BYTE scale, bool negative) {
  com::Variant v;
  v.decVal.Lo64 = magnitude;
  v.decVal.scale = scale;
  v.decVal.sign = negative ? DECIMAL_NEG : 0;
  v.vt = VT_DECIMAL;
  return v;
}
// VT_CY is a 64-bit count of ten-thousandths, so 25000 stands for 2.5 and 12345 for 1.2345.
com::Variant currency(int64_t tenThousandths) {
  com::Variant v;
  v.vt = VT_CY;
  v.cyVal.int64 = tenThousandths;
  return v;
}

// The result as one integer of the target type (or its text).
int64_t integerOf(const VARIANT& v) {
  // The value is read from the union member that belongs to the type. A true boolean gives -1, and
  // a currency gives its raw ten-thousandths, not whole units. An unlisted type gives INT64_MIN,
  // which no case expects, so it shows up as a mismatch.
  switch (v.vt) {
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_I4:
    case VT_INT:
      return v.lVal;
    case VT_UI4:
    case VT_UINT:
      return v.ulVal;
    case VT_I8:
      return v.llVal;
    case VT_BOOL:
      return v.boolVal;
    case VT_CY:
      return v.cyVal.int64;
    default:
      return INT64_MIN;
  }
}

struct Case {
  const char* what;
  com::Variant source;
  VARTYPE target;
  HRESULT hr;
  int64_t expected;  // integer targets; ignored on failure
};

TEST(ComVariantChangeType, NumbersTextAndBooleans) {
  // Halves go to the even neighbour, also at the edge of a range: currency 2545000 is 254.5 and
  // becomes 254, which fits a byte, while 2555000 is 255.5, becomes 256 and overflows. The decimal
  // -12.50 gives -12 by the same rule. 3e9 is past the signed 32-bit limit of 2147483647 but fits
  // the unsigned type. As currency, 1.23456 is 12345.6 ten-thousandths and rounds to 12346.
  const Case cases[] = {
      {"2.6 rounds up", r8(2.6), VT_I4, S_OK, 3},
      {"2.5 rounds to even", r8(2.5), VT_I4, S_OK, 2},
      {"3.5 rounds to even", r8(3.5), VT_I4, S_OK, 4},
      {"-2.5 rounds to even", r8(-2.5), VT_I4, S_OK, -2},
      {"numeric text to a byte", text(u"7"), VT_UI1, S_OK, 7},
      {"text past a byte", text(u"256"), VT_UI1, DISP_E_OVERFLOW, 0},
      {"negative to a byte", i4(-1), VT_UI1, DISP_E_OVERFLOW, 0},
      {"true is -1", com::Variant::ofBool(true), VT_I4, S_OK, -1},
      {"false is 0", com::Variant::ofBool(false), VT_I4, S_OK, 0},
      {"number to boolean", i4(7), VT_BOOL, S_OK, -1},
      {"true text", text(u"true"), VT_BOOL, S_OK, -1},
      {"text with blanks and a point", text(u" 12.5 "), VT_I4, S_OK, 12},
      {"text with an exponent", text(u"1e3"), VT_I4, S_OK, 1000},
      {"text that is no number", text(u"12a"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"empty text", text(u""), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"double past 32 bits", r8(3e9), VT_I4, DISP_E_OVERFLOW, 0},
      {"double to unsigned", r8(3e9), VT_UINT, S_OK, 3000000000},
      {"negative to unsigned", r8(-1), VT_UINT, DISP_E_OVERFLOW, 0},
      {"currency rounds to even", currency(25000), VT_I4, S_OK, 2},
      {"currency to a byte, half to even", currency(2545000), VT_UI1, S_OK, 254},
      {"currency past a byte", currency(2555000), VT_UI1, DISP_E_OVERFLOW, 0},
      {"decimal 12.35 to integer", decimal(1235, 2, false), VT_I4, S_OK, 12},
      {"negative decimal", decimal(1250, 2, true), VT_I2, S_OK, -12},
      {"decimal to a byte", decimal(2549, 1, false), VT_UI1, S_OK, 255},
      {"double to currency", r8(1.23456), VT_CY, S_OK, 12346},
      {"empty to integer", com::Variant(), VT_I4, S_OK, 0},
      {"null to integer",
       [] {
         // An SQL-style null has no numeric value and is refused, unlike the empty VARIANT in the
         // case before it, which converts to 0.
         com::Variant v;
         v.vt = VT_NULL;
         return v;
       }(),
       VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"I8 to UI1",
       [] {
         com::Variant v;
         v.vt = VT_I8;
         v.llVal = 200;
         return v;
       }(),
       VT_UI1, S_OK, 200},
  };
  for (const Case& c : cases) {
    // The target starts as a known number, so a failed conversion that cleared or half wrote it
    // would be seen. It is made anew for each case, so no result carries over into the next.
    com::Variant target = i4(777);
    const HRESULT hr = VariantChangeType(&target, &c.source, 0, c.target);
    EXPECT_EQ(hr, c.hr) << c.what;
    if (SUCCEEDED(c.hr)) {
      EXPECT_EQ(target.vt, c.target) << c.what;
      EXPECT_EQ(integerOf(target), c.expected) << c.what;
    } else {
      // A failure leaves the target as it was.
      EXPECT_EQ(target.vt, VT_I4) << c.what;
      EXPECT_EQ(target.lVal, 777) << c.what;
    }
  }
}

// Only the invariant decimal form is read: script prefixes for hexadecimal,
// octal and binary are not numbers here, with or without digits.
TEST(ComVariantChangeType, RadixPrefixedTextIsNoNumber) {
  // The form with 40 digits would be too large for the integer types if it were read as
  // hexadecimal. It must still be a type mismatch and not an overflow, which shows that the prefix
  // is refused before the size matters.
  const std::u16string forms[] = {u"&H",   u"&H1F", u"&h1f", u"&H" + std::u16string(40, u'F'),
                                  u"&O",   u"&O17", u"&B",   u"&B101",
                                  u"0x1F", u"&",    u"-&H1"};
  // The targets cover integers, reals, currency, decimal, boolean and date, since each could reach
  // the text by a different parser.
  for (const VARTYPE vt : {VT_I1, VT_UI1, VT_I2, VT_I4, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_R4, VT_R8,
                           VT_CY, VT_DECIMAL, VT_BOOL, VT_DATE}) {
    for (const std::u16string& form : forms) {
      com::Variant source = text(form);
      com::Variant target = i4(777);
      EXPECT_EQ(VariantChangeType(&target, &source, 0, vt), DISP_E_TYPEMISMATCH)
          << "type " << vt << ", text of " << form.size() << " units";
      EXPECT_EQ(target.vt, VT_I4);
      EXPECT_EQ(target.lVal, 777);
    }
  }
}

TEST(ComVariantChangeType, ByteAndUintFromEveryNumericType) {
  const VARTYPE sources[] = {VT_I1,  VT_UI1,  VT_I2, VT_UI2, VT_I4, VT_UI4,     VT_I8,  VT_UI8,
                             VT_INT, VT_UINT, VT_R4, VT_R8,  VT_CY, VT_DECIMAL, VT_BSTR};
  for (VARTYPE from : sources) {
    // Two steps: 42 is first turned into the source type, then that typed value is converted to a
    // byte and to an unsigned integer. 42 fits every listed type exactly, down to the signed byte,
    // so any difference comes from the conversion and not from rounding or range.
    com::Variant source = i4(42), typed;
    ASSERT_EQ(VariantChangeType(&typed, &source, 0, from), S_OK) << from;
    for (VARTYPE to : {VT_UI1, VT_UINT}) {
      com::Variant out;
      ASSERT_EQ(VariantChangeType(&out, &typed, 0, to), S_OK) << from << " to " << to;
      EXPECT_EQ(integerOf(out), 42) << from << " to " << to;
    }
  }
}

TEST(ComVariantChangeType, TextForms) {
  // Trailing zeros of a decimal are dropped: 1500 at scale 3 is written 1.5, with its sign in
  // front. A boolean is written as its number, -1, unless VARIANT_ALPHABOOL asks for the word.
  const struct {
    com::Variant source;
    USHORT flags;
    std::u16string_view text;
  } cases[] = {{r8(2.5), 0, u"2.5"},
               {r8(1e20), 0, u"1E+20"},
               {i4(-17), 0, u"-17"},
               {currency(12345), 0, u"1.2345"},
               {decimal(1500, 3, true), 0, u"-1.5"},
               {com::Variant::ofBool(true), 0, u"-1"},
               {com::Variant::ofBool(true), VARIANT_ALPHABOOL, u"True"}};
  for (const auto& c : cases) {
    com::Variant out;
    ASSERT_EQ(VariantChangeType(&out, &c.source, c.flags, VT_BSTR), S_OK)
        << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(com::bstrView(out.bstrVal), c.text);
  }
  // 1899-12-30 is day 0 of the VT_DATE count, so only the time of day is left: 10:20:30 is 37230
  // seconds, and 37230 / 86400 is about 0.4309028.
  com::Variant dateText = text(u"1899-12-30 10:20:30"), date;
  ASSERT_EQ(VariantChangeType(&date, &dateText, 0, VT_DATE), S_OK);
  EXPECT_NEAR(date.date, 0.430902777777, 1e-9);
  // Month 13 does not exist. The text has the shape of a date but is still refused as a mismatch.
  com::Variant badDate = text(u"1899-13-30");
  EXPECT_EQ(VariantChangeType(&date, &badDate, 0, VT_DATE), DISP_E_TYPEMISMATCH);
}

// A host that set a decimal-comma locale changes neither the texts made nor
// the texts read.
TEST(ComVariantChangeType, RealTextsUnderADecimalCommaLocale) {
  VELA_USER_LOCALE(german, "de_DE.UTF-8");
  for (const auto& [real, shown] : {std::pair{2.5, u"2.5"}, std::pair{-1234.125, u"-1234.125"},
                                    std::pair{1.5e-20, u"1.5E-20"}}) {
    // The source is a double, so the writing of the decimal point is tested here; the loop below
    // tests the reading of it.
    com::Variant source = r8(real), out;
    ASSERT_EQ(VariantChangeType(&out, &source, 0, VT_BSTR), S_OK) << real;
    EXPECT_EQ(com::bstrView(out.bstrVal), std::u16string_view(shown)) << real;
  }
  for (const auto& [shown, real] :
       {std::pair{u"1.5", 1.5}, std::pair{u"-0.25", -0.25}, std::pair{u"2.5E3", 2500.0}}) {
    // These values are exact in binary, in a float as well as in a double, so both results can be
    // compared for equality without a tolerance.
    com::Variant source = text(shown), out, single;
    ASSERT_EQ(VariantChangeType(&out, &source, 0, VT_R8), S_OK);
    EXPECT_EQ(out.dblVal, real);
    ASSERT_EQ(VariantChangeType(&single, &source, 0, VT_R4), S_OK);
    EXPECT_EQ(single.fltVal, static_cast<float>(real));
  }
}

TEST(ComVariantChangeType, DecimalAndCurrencyBothWays) {
  com::Variant out;
  com::Variant pi = r8(3.14159);
  // The decimal gets the shortest digits that give the double, not its binary expansion: 3.14159
  // becomes 314159 at scale 5. Going back must then give the same double.
  ASSERT_EQ(VariantChangeType(&out, &pi, 0, VT_DECIMAL), S_OK);
  EXPECT_EQ(out.decVal.Lo64, 314159u);
  EXPECT_EQ(out.decVal.scale, 5);
  com::Variant back;
  ASSERT_EQ(VariantChangeType(&back, &out, 0, VT_R8), S_OK);
  EXPECT_DOUBLE_EQ(back.dblVal, 3.14159);
  // 1e30 is past both limits: a DECIMAL ends near 7.92e28 and a currency near 9.22e14.
  com::Variant huge = r8(1e30);
  EXPECT_EQ(VariantChangeType(&out, &huge, 0, VT_DECIMAL), DISP_E_OVERFLOW);
  EXPECT_EQ(VariantChangeType(&out, &huge, 0, VT_CY), DISP_E_OVERFLOW);
}

TEST(ComVariantChangeType, DecimalFromTinyAndHugeReals) {
  // At scale 28 the smallest step is 1e-28. 4e-29 is 0.4 of a step and becomes 0, 6e-29 is 0.6 and
  // becomes 1. At the other end the limit is 2^96 - 1, about 7.92e28, so 7.9e28 fits and 8e28
  // overflows. Too small is therefore a success with zero, and only too large is an error.
  const struct {
    const char* what;
    com::Variant source;
    HRESULT hr;
    uint64_t magnitude;  // at scale 28 for the tiny ones, else at scale 0
    BYTE scale;
  } cases[] = {
      {"1e-60", r8(1e-60), S_OK, 0, 28},
      {"-1e-150", r8(-1e-150), S_OK, 0, 28},
      {"text 1e-200", text(u"1e-200"), S_OK, 0, 28},
      {"smallest double", r8(4.9406564584124654e-324), S_OK, 0, 28},
      {"below half a unit", r8(4e-29), S_OK, 0, 28},
      {"above half a unit", r8(6e-29), S_OK, 1, 28},
      {"1e-28", r8(1e-28), S_OK, 1, 28},
      {"7.9e28", r8(7.9e28), S_OK, 0, 0},
      {"8e28", r8(8e28), DISP_E_OVERFLOW, 0, 0},
      {"1e29", r8(1e29), DISP_E_OVERFLOW, 0, 0},
      {"2e38", r8(2e38), DISP_E_OVERFLOW, 0, 0},
      {"-1e300", r8(-1e300), DISP_E_OVERFLOW, 0, 0},
      {"text 1e200", text(u"1e200"), DISP_E_OVERFLOW, 0, 0},
  };
  for (const auto& k : cases) {
    com::Variant out;
    ASSERT_EQ(VariantChangeType(&out, &k.source, 0, VT_DECIMAL), k.hr) << k.what;
    // The direct conversion function must agree with the general one, so a real source is sent
    // through both.
    if (k.source.vt == VT_R8) {
      DECIMAL direct{};
      EXPECT_EQ(VarDecFromR8(k.source.dblVal, &direct), k.hr) << k.what;
    }
    if (FAILED(k.hr)) continue;
    EXPECT_EQ(out.vt, VT_DECIMAL) << k.what;
    if (k.scale == 0) continue;  // 7.9e28: checked through its double below
    EXPECT_EQ(out.decVal.Hi32, 0u) << k.what;
    EXPECT_EQ(out.decVal.Lo64, k.magnitude) << k.what;
    // A zero has the same value at every scale, so its scale is left unchecked.
    if (k.magnitude != 0) {
      EXPECT_EQ(out.decVal.scale, k.scale) << k.what;
    }
  }
  // 7.9e28 needs more than 64 bits, so the low half alone would say little. The trip back to a
  // double checks the whole number.
  com::Variant big = r8(7.9e28), out, back;
  ASSERT_EQ(VariantChangeType(&out, &big, 0, VT_DECIMAL), S_OK);
  ASSERT_EQ(VariantChangeType(&back, &out, 0, VT_R8), S_OK);
  EXPECT_EQ(back.dblVal, 7.9e28);
}

// Text converted to vt reads as `read` (strtod, strtof) reads it: the fixed
// cases, and 20,000 random texts (from a fixed start) of 8 to 7 + lengths digits with a
// point somewhere.
template <typename Real>
void expectTextReadOnce(VARTYPE vt, Real VARIANT::*field, Real (*read)(const char*),
                        std::initializer_list<const char*> fixed, uint64_t start, int lengths) {
  // Widens the ASCII text character by character, converts it to vt and reads the result through
  // the member pointer, so one helper serves both double and float. The member passed in has to be
  // the one that belongs to vt.
  auto viaChange = [&](const std::string& ascii) {
    com::Variant source = text(std::u16string(ascii.begin(), ascii.end())), out;
    EXPECT_EQ(VariantChangeType(&out, &source, 0, vt), S_OK) << ascii;
    return out.*field;
  };
  for (const char* one : fixed) EXPECT_EQ(viaChange(one), read(one)) << one;
  std::mt19937_64 random(start);
  int wrong = 0;
  for (int i = 0; i < 20000; ++i) {
    // With lengths 15 this gives 8 to 22 digits, with 21 it gives 8 to 28.
    const int digits = 8 + static_cast<int>(random() % static_cast<uint64_t>(lengths));
    std::string ascii;
    for (int d = 0; d < digits; ++d) ascii += static_cast<char>('0' + random() % 10);
    // The + 1 lets the point also land behind the last digit, so texts such as \".123\" and
    // \"123.\" both occur.
    ascii.insert(random() % (ascii.size() + 1), ".");
    // The comparison is exact, since one unit in the last place is the error looked for. Only the
    // first four wrong texts are printed, but all are counted for the check at the end.
    if (viaChange(ascii) != read(ascii.c_str()) && ++wrong < 5) ADD_FAILURE() << ascii;
  }
  EXPECT_EQ(wrong, 0);
}

// Text and DECIMAL to double round once, as strtod does.
TEST(ComVariantChangeType, TextToDoubleAsStrtod) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must go to the even one. The
  // longer texts hold more digits than a double can keep.
  expectTextReadOnce<double>(
      VT_R8, &VARIANT::dblVal, [](const char* t) { return std::strtod(t, nullptr); },
      {"0.04905348", "4.905348e-2", "-0.1", "123456789012345678901.5",
       "0.0000000000000000000000000001", "9007199254740993", "0"},
      20261231, 15);
  // A DECIMAL of 0.04905348, and one with all 96 bits.
  com::Variant small = decimal(4905348, 8, false), r;
  ASSERT_EQ(VariantChangeType(&r, &small, 0, VT_R8), S_OK);
  EXPECT_EQ(r.dblVal, std::strtod("0.04905348", nullptr));
  // All 96 bits set is 79228162514264337593543950335, which at scale 27 is 79.228..., here
  // negative. The helper fills only the low 64 bits, so the upper 32 follow on their own.
  com::Variant full = decimal(UINT64_MAX, 27, true);
  full.decVal.Hi32 = UINT32_MAX;
  ASSERT_EQ(VariantChangeType(&r, &full, 0, VT_R8), S_OK);
  EXPECT_EQ(r.dblVal, std::strtod("-79.228162514264337593543950335", nullptr));
}

// Text and DECIMAL to float round once, as strtof does: through a double
// first, a number just above halfway between two floats lands on the
// halfway point and then rounds to even, the wrong way.
TEST(ComVariantChangeType, TextAndDecimalToFloatAsStrtof) {
  // 1 + 2^-24 lies exactly between the floats 1 and 1 + 2^-23. The extra 10^-28 decides for the
  // upper one, but a double near 1 has steps of about 2.2e-16 and loses it, after which the tie
  // would go down to 1.
  expectTextReadOnce<float>(
      VT_R4, &VARIANT::fltVal, [](const char* t) { return std::strtof(t, nullptr); },
      {"1.0000000596046447753906250001", "10000000596046447753906250001e-28",
       "-1.0000000596046447753906250001", "0.1", "16777217", "1e-45", "0"},
      20270101, 21);
  // 1 + 2^-24 + 10^-28 as a DECIMAL: 10000000596046447753906250001 / 10^28.
  com::Variant above = decimal(0x8DF3609F35026111ull, 28, false), r;
  // The 29-digit number does not fit in 64 bits, so its top 32 bits are set here.
  above.decVal.Hi32 = 0x204FCE7Eu;
  ASSERT_EQ(VariantChangeType(&r, &above, 0, VT_R4), S_OK);
  EXPECT_EQ(r.fltVal, std::strtof("1.0000000596046447753906250001", nullptr));
  // Too large for a float is an overflow, as before.
  com::Variant huge = text(u"3.5e38");
  // The largest float is about 3.4028e38. A double holds 3.5e38 easily, so the range has to be
  // checked against the float.
  EXPECT_EQ(VariantChangeType(&r, &huge, 0, VT_R4), DISP_E_OVERFLOW);
}

TEST(ComVariantChangeType, ObjectThroughItsValueUnlessNoValueProp) {
  auto* object = com::ComObject<FiveObject>::createRaw(localModule());
  ASSERT_NE(object, nullptr);
  com::Variant source = com::Variant::ofDispatch(static_cast<ICounter1*>(object));
  com::Variant out;
  // No number is stored in the VARIANT itself: the conversion asks the object for DISPID 0 and
  // converts the 5 it gets.
  ASSERT_EQ(VariantChangeType(&out, &source, 0, VT_UINT), S_OK);
  EXPECT_EQ(out.vt, VT_UINT);
  EXPECT_EQ(out.uintVal, 5u);
  com::Variant untouched = i4(9);
  EXPECT_EQ(VariantChangeType(&untouched, &source, VARIANT_NOVALUEPROP, VT_UINT),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(untouched.lVal, 9);
  // By reference, as a script passes it.
  com::Variant byRef = com::Variant::refTo(&source);
  // Two steps are followed here: from the reference to the VARIANT it points at, then from the
  // object to its value, which is written as text.
  ASSERT_EQ(VariantChangeType(&out, &byRef, 0, VT_BSTR), S_OK);
  EXPECT_EQ(com::bstrView(out.bstrVal), u"5");
}

}  // namespace
