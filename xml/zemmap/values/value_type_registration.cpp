// Registers the value types and their members in one step, in the order
// that decides which registration of a name takes a call.
#include <initializer_list>

#include "functions/registration.h"
#include "functions/registry.h"
#include "values/value_members.h"
#include "values/value_type_funcs.h"

namespace {
namespace M = ZemMpValueMembers;
namespace C = ZemMpValueCtors;

constexpr ZemMpFuncParam kString{ZEMDC_STRING, 0};
constexpr ZemMpFuncParam kInt32{ZEMDC_INT32, 0};
constexpr ZemMpFuncParam kUInt32{ZEMDC_UINT32, 0};
constexpr ZemMpFuncParam kUInt8{ZEMDC_UINT8, 0};
constexpr ZemMpFuncParam kDouble{ZEMDC_DOUBLE, 0};
constexpr ZemMpFuncParam kZone{ZEMDC_TIMEZONE, 0};

constexpr ZemMpFuncSignature ctor(int32_t least, int32_t most, ZemDcTypeId result,
                                  std::initializer_list<ZemMpFuncParam> params) {
  ZemMpFuncSignature signature{least, most, result, {}, 0};
  int i = 0;
  for (const ZemMpFuncParam& param : params) signature.params[i++] = param;
  return signature;
}

// A member: the receiver's type (flag 1 when an empty field is accepted),
// then the further parameters.
constexpr ZemMpFuncSignature member(ZemDcTypeId receiver, int32_t least, int32_t most,
                                    ZemDcTypeId result,
                                    std::initializer_list<ZemMpFuncParam> params = {},
                                    uint32_t receiverFlags = 0) {
  ZemMpFuncSignature signature{
      least + 1, most + 1, result, {{receiver, receiverFlags}}, ZEMMP_FUNC_METHOD};
  int i = 1;
  for (const ZemMpFuncParam& param : params) signature.params[i++] = param;
  return signature;
}
constexpr ZemMpFuncSignature getter(ZemDcTypeId receiver, ZemDcTypeId result) {
  return member(receiver, 0, 0, result);
}
constexpr uint32_t kEmptyReceiver = ZEMMP_PARAM_ACCEPTS_NOTHING;

// A conversion form: the binder's conversion is the whole work.
struct Conversion : ZemMpBuiltinFunc {
  Conversion(const char* name, ZemDcTypeId type)
      : ZemMpBuiltinFunc(name, zemMpConversionSignature(type),
                         &ZemMpBuiltinFunc::returnFirstArgument) {}
};

void registerAll(ZemMpFuncRegistry& registry, std::initializer_list<ZemMpFunction*> functions) {
  for (ZemMpFunction* function : functions) registry.registerFunction(*function);
}

void registerStringsNumbersBinaries(ZemMpFuncRegistry& r) {
  static ZemMpStringConvFunc string;
  static ZemMpBuiltinFunc substr(
      "substr", member(ZEMDC_STRING, 1, 2, ZEMDC_STRING, {kUInt32, kUInt32}), &M::stringSubstr);
  static ZemMpBuiltinFunc strSlice(
      "slice", member(ZEMDC_STRING, 1, 2, ZEMDC_STRING, {kInt32, kInt32}), &M::stringSlice);
  static ZemMpBuiltinFunc strLen("len", getter(ZEMDC_STRING, ZEMDC_UINT32), &M::stringLen);
  static ZemMpBuiltinFunc strAt("at", member(ZEMDC_STRING, 1, 1, ZEMDC_STRING, {kUInt32}),
                                &M::stringAt);
  registerAll(r, {&string, &substr, &strSlice, &strLen, &strAt});

  static Conversion number("Number", ZEMDC_NUMBER), integer("Integer", ZEMDC_INTEGER),
      decimal("Decimal", ZEMDC_DECIMAL), dbl("Double", ZEMDC_DOUBLE), flt("Float", ZEMDC_FLOAT);
  registerAll(r, {&number, &integer, &decimal, &dbl, &flt});

  static Conversion binary("Binary", ZEMDC_BINARY);
  static ZemMpBuiltinFunc binSlice(
      "slice", member(ZEMDC_BINARY, 1, 2, ZEMDC_BINARY, {kInt32, kInt32}), &M::binarySlice);
  static ZemMpBuiltinFunc binLen("len", getter(ZEMDC_BINARY, ZEMDC_UINT32), &M::binaryLen);
  static ZemMpBuiltinFunc binAt("at", member(ZEMDC_BINARY, 1, 1, ZEMDC_UINT32, {kUInt32}),
                                &M::binaryAt);
  static Conversion boolean("Boolean", ZEMDC_BOOLEAN);
  registerAll(r, {&binary, &binSlice, &binLen, &binAt, &boolean});
}

void registerDurationsAndZones(ZemMpFuncRegistry& r) {
  static Conversion duration("Duration", ZEMDC_DURATION);
  static ZemMpBuiltinFunc durationOfParts(
      "Duration",
      ctor(2, 7, ZEMDC_DURATION, {kString, kUInt32, kUInt32, kUInt32, kUInt32, kUInt32, kDouble}),
      &C::duration);
  static ZemMpBuiltinFunc sign("sign", getter(ZEMDC_DURATION, ZEMDC_STRING), &M::durationSign);
  static ZemMpBuiltinFunc years("years", getter(ZEMDC_DURATION, ZEMDC_UINT32), &M::durationYears);
  static ZemMpBuiltinFunc months("months", getter(ZEMDC_DURATION, ZEMDC_UINT32),
                                 &M::durationMonths);
  static ZemMpBuiltinFunc days("days", getter(ZEMDC_DURATION, ZEMDC_UINT32), &M::durationDays);
  static ZemMpBuiltinFunc hours("hours", getter(ZEMDC_DURATION, ZEMDC_UINT32), &M::durationHours);
  static ZemMpBuiltinFunc minutes("minutes", getter(ZEMDC_DURATION, ZEMDC_UINT32),
                                  &M::durationMinutes);
  static ZemMpBuiltinFunc seconds("seconds", getter(ZEMDC_DURATION, ZEMDC_DOUBLE),
                                  &M::durationSeconds);
  registerAll(
      r, {&duration, &durationOfParts, &sign, &years, &months, &days, &hours, &minutes, &seconds});

  static Conversion zone("TimeZone", ZEMDC_TIMEZONE);
  static ZemMpBuiltinFunc zoneOfParts(
      "TimeZone", ctor(3, 3, ZEMDC_TIMEZONE, {kString, kUInt8, kUInt8}), &C::timeZone);
  static ZemMpBuiltinFunc type("type", getter(ZEMDC_TIMEZONE, ZEMDC_STRING), &M::timeZoneType);
  static ZemMpBuiltinFunc zoneOf("timeZone", getter(ZEMDC_GBASE, ZEMDC_TIMEZONE), &M::timeZoneOf);
  registerAll(r, {&zone, &zoneOfParts, &type, &zoneOf});
}

void registerDatesAndTimes(ZemMpFuncRegistry& r) {
  static Conversion date("Date", ZEMDC_DATE);
  static ZemMpBuiltinFunc dateOfParts(
      "Date", ctor(3, 4, ZEMDC_DATE, {kInt32, kUInt32, kUInt32, kZone}), &C::date);
  static ZemMpBuiltinFunc dateYear("year", getter(ZEMDC_DATE, ZEMDC_INT32), &M::year);
  static ZemMpBuiltinFunc dateMonth("month", getter(ZEMDC_DATE, ZEMDC_INT32), &M::month);
  static ZemMpBuiltinFunc dateDay("day", getter(ZEMDC_DATE, ZEMDC_INT32), &M::day);
  registerAll(r, {&date, &dateOfParts, &dateYear, &dateMonth, &dateDay});

  static Conversion time("Time", ZEMDC_TIME);
  static ZemMpBuiltinFunc timeOfParts(
      "Time", ctor(2, 4, ZEMDC_TIME, {kUInt32, kUInt32, kDouble, kZone}), &C::time);
  static ZemMpBuiltinFunc timeHour("hour", getter(ZEMDC_TIME, ZEMDC_UINT32), &M::hour);
  static ZemMpBuiltinFunc timeMinute("minute", getter(ZEMDC_TIME, ZEMDC_UINT32), &M::minute);
  static ZemMpBuiltinFunc timeSecond("second", getter(ZEMDC_TIME, ZEMDC_DOUBLE), &M::second);
  registerAll(r, {&time, &timeOfParts, &timeHour, &timeMinute, &timeSecond});

  // All six components of a dateTime share one declared type.
  static Conversion dateTime("DateTime", ZEMDC_DATETIME);
  static ZemMpBuiltinFunc dateTimeOfTwo(
      "DateTime", ctor(2, 2, ZEMDC_DATETIME, {{ZEMDC_DATE, 0}, {ZEMDC_TIME, 0}}),
      &C::dateTimeOfDateAndTime);
  static ZemMpBuiltinFunc dateTimeOfParts(
      "DateTime",
      ctor(5, 7, ZEMDC_DATETIME, {kInt32, kUInt32, kUInt32, kUInt32, kUInt32, kDouble, kZone}),
      &C::dateTime);
  static ZemMpBuiltinFunc dtYear("year", getter(ZEMDC_DATETIME, ZEMDC_INT32), &M::year);
  static ZemMpBuiltinFunc dtMonth("month", getter(ZEMDC_DATETIME, ZEMDC_INT32), &M::month);
  static ZemMpBuiltinFunc dtDay("day", getter(ZEMDC_DATETIME, ZEMDC_INT32), &M::day);
  static ZemMpBuiltinFunc dtHour("hour", getter(ZEMDC_DATETIME, ZEMDC_INT32), &M::hour);
  static ZemMpBuiltinFunc dtMinute("minute", getter(ZEMDC_DATETIME, ZEMDC_INT32), &M::minute);
  static ZemMpBuiltinFunc dtSecond("second", getter(ZEMDC_DATETIME, ZEMDC_INT32), &M::second);
  static ZemMpBuiltinFunc dtZone("timeZone", getter(ZEMDC_DATETIME, ZEMDC_TIMEZONE),
                                 &M::timeZoneOf);
  registerAll(r, {&dateTime, &dateTimeOfTwo, &dateTimeOfParts, &dtYear, &dtMonth, &dtDay, &dtHour,
                  &dtMinute, &dtSecond, &dtZone});
}

void registerPartialDates(ZemMpFuncRegistry& r) {
  static Conversion yearMonth("GYearMonth", ZEMDC_GYEARMONTH);
  static ZemMpBuiltinFunc yearMonthOfParts(
      "GYearMonth", ctor(2, 3, ZEMDC_GYEARMONTH, {kInt32, kUInt32, kZone}), &C::gYearMonth);
  static ZemMpBuiltinFunc ymYear("year", getter(ZEMDC_GYEARMONTH, ZEMDC_INT32), &M::year);
  static ZemMpBuiltinFunc ymMonth("month", getter(ZEMDC_GYEARMONTH, ZEMDC_INT32), &M::month);
  static Conversion year("GYear", ZEMDC_GYEAR);
  static ZemMpBuiltinFunc yearOfParts("GYear", ctor(1, 2, ZEMDC_GYEAR, {kInt32, kZone}), &C::gYear);
  static ZemMpBuiltinFunc yYear("year", getter(ZEMDC_GYEAR, ZEMDC_INT32), &M::year);
  static Conversion monthDay("GMonthDay", ZEMDC_GMONTHDAY);
  static ZemMpBuiltinFunc monthDayOfParts(
      "GMonthDay", ctor(2, 3, ZEMDC_GMONTHDAY, {kUInt32, kUInt32, kZone}), &C::gMonthDay);
  static ZemMpBuiltinFunc mdMonth("month", getter(ZEMDC_GMONTHDAY, ZEMDC_INT32), &M::month);
  static ZemMpBuiltinFunc mdDay("day", getter(ZEMDC_GMONTHDAY, ZEMDC_INT32), &M::day);
  static Conversion month("GMonth", ZEMDC_GMONTH);
  static ZemMpBuiltinFunc monthOfParts("GMonth", ctor(1, 2, ZEMDC_GMONTH, {kUInt32, kZone}),
                                       &C::gMonth);
  static ZemMpBuiltinFunc mMonth("month", getter(ZEMDC_GMONTH, ZEMDC_UINT32), &M::month);
  registerAll(r, {&yearMonth, &yearMonthOfParts, &ymYear, &ymMonth, &year, &yearOfParts, &yYear,
                  &monthDay, &monthDayOfParts, &mdMonth, &mdDay, &month, &monthOfParts, &mMonth});
}

void registerQNames(ZemMpFuncRegistry& r) {
  static Conversion qName("QName", ZEMDC_XMLQNAME);
  static ZemMpBuiltinFunc qNameOfName("QName", ctor(2, 2, ZEMDC_XMLQNAME, {kString, kString}),
                                      &C::qNameOfName);
  static ZemMpBuiltinFunc qNameOfParts(
      "QName", ctor(3, 3, ZEMDC_XMLQNAME, {kString, kString, kString}), &C::qNameOfParts);
  static ZemMpBuiltinFunc nsUri("nsUri", getter(ZEMDC_XMLQNAME, ZEMDC_STRING), &M::nsUri);
  static ZemMpBuiltinFunc localPart("localPart", getter(ZEMDC_XMLQNAME, ZEMDC_STRING),
                                    &M::localPart);
  static ZemMpBuiltinFunc nsPrefix("nsPrefix", getter(ZEMDC_XMLQNAME, ZEMDC_STRING), &M::nsPrefix);
  static ZemMpBuiltinFunc name("name", getter(ZEMDC_XMLQNAME, ZEMDC_STRING), &M::name);
  registerAll(r, {&qName, &qNameOfName, &qNameOfParts, &nsUri, &localPart, &nsPrefix, &name});
}

void registerDaysArraysFields(ZemMpFuncRegistry& r) {
  static Conversion day("GDay", ZEMDC_GDAY);
  static ZemMpBuiltinFunc dayOfParts("GDay", ctor(1, 2, ZEMDC_GDAY, {kUInt32, kZone}), &C::gDay);
  static ZemMpBuiltinFunc dDay("day", getter(ZEMDC_GDAY, ZEMDC_UINT32), &M::day);
  registerAll(r, {&day, &dayOfParts, &dDay});

  static ZemMpBuiltinFunc arrLen("len", getter(ZEMDC_ARRAY, ZEMDC_UINT32), &M::arrayLen);
  static ZemMpBuiltinFunc arrAt("at", member(ZEMDC_ARRAY, 1, 1, ZEMDC_ANY, {kUInt32}), &M::arrayAt);
  static ZemMpBuiltinFunc arrSlice(
      "slice", member(ZEMDC_ARRAY, 1, 2, ZEMDC_ARRAY, {kInt32, kInt32}), &M::arraySlice);
  registerAll(r, {&arrLen, &arrAt, &arrSlice});

  static ZemMpBuiltinFunc set(
      "set", member(ZEMDC_SETTABLE, 1, 1, ZEMDC_NONE, {{ZEMDC_ANY, 0}}, kEmptyReceiver), &M::set);
  static ZemMpBuiltinFunc doc("doc", member(ZEMDC_XMLFIELD, 0, 0, ZEMDC_XMLDOC, {}, kEmptyReceiver),
                              &M::doc);
  static ZemMpBuiltinFunc docPi(
      "pi", member(ZEMDC_XMLDOC, 1, 1, ZEMDC_XMLPISINGLE, {kString}, kEmptyReceiver), &M::pi);
  static ZemMpBuiltinFunc getChars("getCharacterData", getter(ZEMDC_CHARDATA, ZEMDC_STRING),
                                   &M::getCharacterData);
  static ZemMpBuiltinFunc setChars(
      "setCharacterData", member(ZEMDC_CHARDATA, 1, 1, ZEMDC_NONE, {kString}, kEmptyReceiver),
      &M::setCharacterData);
  static ZemMpBuiltinFunc elemPi(
      "pi", member(ZEMDC_XMLELEM, 1, 1, ZEMDC_XMLPISINGLE, {kString}, kEmptyReceiver), &M::pi);
  static ZemMpBuiltinFunc setNil(
      "setNil", member(ZEMDC_XMLELEM, 0, 0, ZEMDC_NONE, {}, kEmptyReceiver), &M::setNil);
  static ZemMpBuiltinFunc isNil("isNil", getter(ZEMDC_XMLELEM, ZEMDC_BOOLEAN), &M::isNil);
  static ZemMpBuiltinFunc declareNs(
      "declareNs",
      member(ZEMDC_XMLELEMBASE, 3, 3, ZEMDC_NONE, {kString, kString, kString}, kEmptyReceiver),
      &M::declareNs);
  registerAll(r, {&set, &doc, &docPi, &getChars, &setChars, &elemPi, &setNil, &isNil, &declareNs});
}
}  // namespace

void zemMpRegisterValueTypes(ZemMpFuncRegistry& registry) {
  registerStringsNumbersBinaries(registry);
  registerDurationsAndZones(registry);
  registerDatesAndTimes(registry);
  registerPartialDates(registry);
  registerQNames(registry);
  registerDaysArraysFields(registry);
}
