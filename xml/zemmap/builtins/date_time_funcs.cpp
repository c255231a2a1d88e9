/*
 * Builds dates and times from numbers and takes them apart again. The constructor routines check
 * the argument count, gather the components, with milliseconds turned into nanoseconds where they
 * are taken, and hand them to zemMpNewDateTime, which checks them for the requested kind; the zone
 * passed is the unknown one. The part routines read one component from the first argument through
 * the shared base class and do not touch rc.
 */
#include "builtins/date_time_funcs.h"

#include "builtins/date_time_value.h"
#include "builtins/routine_args.h"
#include "functions/builtin_func.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "vobutil/insert.h"
#include "zemdata/date_time.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {
// The year is signed and the other numbers are unsigned. The types in a signature and those its
// routine reads with zemMpArg match position by position, so change them together.
constexpr ZemMpFuncParam kInt32{ZEMDC_INT32, 0};
constexpr ZemMpFuncParam kUInt32{ZEMDC_UINT32, 0};
constexpr ZemMpFuncSignature kDateTimeFromNumbers{
    4, 7, ZEMDC_DATETIME, {kInt32, kUInt32, kUInt32, kUInt32, kUInt32, kUInt32, kUInt32}, 0};
constexpr ZemMpFuncSignature kDateTimeFromDateAndTime{
    2, 2, ZEMDC_DATETIME, {{ZEMDC_DATE, 0}, {ZEMDC_TIME, 0}}, 0};
constexpr ZemMpFuncSignature kDateFromNumbers{3, 3, ZEMDC_DATE, {kInt32, kUInt32, kUInt32}, 0};
constexpr ZemMpFuncSignature kTimeFromNumbers{
    2, 4, ZEMDC_TIME, {kUInt32, kUInt32, kUInt32, kUInt32}, 0};
constexpr ZemMpFuncSignature kPartOfDate(ZemDcTypeId result) {
  return ZemMpFuncSignature{1, 1, result, {{ZEMDC_DATE, 0}}, 0};
}
constexpr ZemMpFuncSignature kPartOfTime{1, 1, ZEMDC_UINT32, {{ZEMDC_TIME, 0}}, 0};

constexpr uint64_t kNanosPerMilli = 1000000;

// Guards the reads of args that follow: a routine stops before touching a required argument that
// was not passed. Both ends are included, so for 4 to 7 a count of 7 passes and 8 is refused.
bool countWithin(VobRc& rc, int32_t count, int32_t least, int32_t most) {
  if (count >= least && count <= most) return true;
  rc.setRc(ZEMRC_INVALID_MAP, VobStaticString{"Wrong number of parameters."});
  return false;
}

// An argument left out counts as zero, so "datetime" with four numbers gives minute, second and
// fraction 0.
uint32_t optionalUInt32(ZemDcObjectRef* args, int32_t count, int32_t index) {
  return index < count ? zemMpArg<ZemDcUInt32>(args, index).get() : 0;
}

// Milliseconds as nanoseconds, computed in 64 bits: a second or more is
// refused rather than wrapped into a small fraction.
bool millisToNanos(VobRc& rc, uint32_t millis, uint32_t& nanos) {
  // kNanosPerMilli is 64 bits wide, which widens the product: 999 gives 999000000 and passes, 1000
  // gives 1000000000 and is refused, and 4295, which would wrap to 32704 in 32 bits, is refused as
  // well.
  const uint64_t wide = millis * kNanosPerMilli;
  if (wide > 999999999) {
    rc.setRc(ZEMRC_INVALID_DATETIME, VobInsert::subst("Invalid nanoseconds: %s.",
                                                      VobIntInsert(static_cast<int64_t>(wide))));
    return false;
  }
  nanos = static_cast<uint32_t>(wide);
  return true;
}

void dateTimeFromNumbers(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                         ZemDcObjectRef* args) {
  if (!countWithin(rc, count, 4, 7)) return;
  uint32_t nanos = 0;
  if (!millisToNanos(rc, optionalUInt32(args, count, 6), nanos)) return;
  const ZemDcGComponents parts = ZemDcGComponents::of(
      zemMpArg<ZemDcInt32>(args, 0).get(), zemMpArg<ZemDcUInt32>(args, 1).get(),
      zemMpArg<ZemDcUInt32>(args, 2).get(), zemMpArg<ZemDcUInt32>(args, 3).get(),
      optionalUInt32(args, count, 4), optionalUInt32(args, count, 5), nanos);
  result = zemMpNewDateTime(rc, vm.getHeap(), ZEMDC_DATETIME, parts, ZemDcTimeZone::getUnknown());
}

void dateTimeFromDateAndTime(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                             ZemDcObjectRef* args) {
  if (!countWithin(rc, count, 2, 2)) return;
  // Both are read as the common base class: the date supplies year to day, the time supplies hour
  // to nanosecond.
  const ZemDcGBase& date = zemMpArg<ZemDcGBase>(args, 0);
  const ZemDcGBase& time = zemMpArg<ZemDcGBase>(args, 1);
  // Neither argument's zone is kept.
  const ZemDcGComponents parts =
      ZemDcGComponents::of(date.getYear(), date.getMonth(), date.getDay(), time.getHour(),
                           time.getMinute(), time.getSecond(), time.getNanosec());
  result = zemMpNewDateTime(rc, vm.getHeap(), ZEMDC_DATETIME, parts, ZemDcTimeZone::getUnknown());
}

void dateFromNumbers(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                     ZemDcObjectRef* args) {
  if (!countWithin(rc, count, 3, 3)) return;
  const ZemDcGComponents parts = ZemDcGComponents::of(zemMpArg<ZemDcInt32>(args, 0).get(),
                                                      zemMpArg<ZemDcUInt32>(args, 1).get(),
                                                      zemMpArg<ZemDcUInt32>(args, 2).get());
  result = zemMpNewDateTime(rc, vm.getHeap(), ZEMDC_DATE, parts, ZemDcTimeZone::getUnknown());
}

void timeFromNumbers(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm, int32_t count,
                     ZemDcObjectRef* args) {
  if (!countWithin(rc, count, 2, 4)) return;
  uint32_t nanos = 0;
  if (!millisToNanos(rc, optionalUInt32(args, count, 3), nanos)) return;
  // The three leading zeros fill year, month and day, which a time does not have; argument 2, the
  // seconds, may be missing. The numbers 12 and 30 become 12:30:00.
  const ZemDcGComponents parts = ZemDcGComponents::of(0, 0, 0, zemMpArg<ZemDcUInt32>(args, 0).get(),
                                                      zemMpArg<ZemDcUInt32>(args, 1).get(),
                                                      optionalUInt32(args, count, 2), nanos);
  result = zemMpNewDateTime(rc, vm.getHeap(), ZEMDC_TIME, parts, ZemDcTimeZone::getUnknown());
}

const ZemDcGBase& dateOrTime(ZemDcObjectRef* args) { return zemMpArg<ZemDcGBase>(args, 0); }

// The getter is a template argument, so one body serves five functions and each instance still has
// the plain routine signature that ZemMpBuiltinFunc takes.
template <uint32_t (ZemDcGBase::*Part)() const>
void unsignedPart(ZemDcObjectRef& result, VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  result = zemDcCreate<ZemDcUInt32>(vm.getHeap(), (dateOrTime(args).*Part)());
}

// Kept apart from the template because the year is stored as a signed Int32.
void yearPart(ZemDcObjectRef& result, VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  result = zemDcCreate<ZemDcInt32>(vm.getHeap(), dateOrTime(args).getYear());
}

void millisecondsPart(ZemDcObjectRef& result, VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  // Whole milliseconds only, the rest is cut off: 123456789 nanoseconds give 123. For a fraction
  // under one second the quotient is below 1000, so the narrowing loses nothing.
  result = zemDcCreate<ZemDcUInt32>(
      vm.getHeap(), static_cast<uint32_t>(dateOrTime(args).getNanosec() / kNanosPerMilli));
}
}  // namespace

void zemMpRegisterDateTimeFuncs(ZemMpFuncRegistry& registry) {
  static ZemMpBuiltinFunc dateTime("datetime", kDateTimeFromNumbers, &dateTimeFromNumbers);
  // Shares its name with the previous one, but the argument counts do not overlap: two here, four
  // to seven there.
  static ZemMpBuiltinFunc dateTimeOfTwo("datetime", kDateTimeFromDateAndTime,
                                        &dateTimeFromDateAndTime);
  static ZemMpBuiltinFunc date("date", kDateFromNumbers, &dateFromNumbers);
  static ZemMpBuiltinFunc time("time", kTimeFromNumbers, &timeFromNumbers);
  static ZemMpBuiltinFunc year("year", kPartOfDate(ZEMDC_INT32), &yearPart);
  static ZemMpBuiltinFunc month("month", kPartOfDate(ZEMDC_UINT32),
                                &unsignedPart<&ZemDcGBase::getMonth>);
  static ZemMpBuiltinFunc day("day", kPartOfDate(ZEMDC_UINT32), &unsignedPart<&ZemDcGBase::getDay>);
  static ZemMpBuiltinFunc hours("hours", kPartOfTime, &unsignedPart<&ZemDcGBase::getHour>);
  static ZemMpBuiltinFunc minutes("minutes", kPartOfTime, &unsignedPart<&ZemDcGBase::getMinute>);
  static ZemMpBuiltinFunc seconds("seconds", kPartOfTime, &unsignedPart<&ZemDcGBase::getSecond>);
  static ZemMpBuiltinFunc mseconds("mseconds", kPartOfTime, &millisecondsPart);
  for (ZemMpBuiltinFunc* function : {&dateTime, &dateTimeOfTwo, &date, &time, &year, &month, &day,
                                     &hours, &minutes, &seconds, &mseconds}) {
    registry.registerFunction(*function);
  }
}
