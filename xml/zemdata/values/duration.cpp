/*
 * Keeps a duration as a sign and seven separate counts, from years down to nanoseconds, and never
 * carries one into another, so 90 minutes stay 90 minutes. Only the nanoseconds have an upper
 * limit, which the constructor checks unless told that the values are already validated. Printing
 * relies on that limit. Cloning passes the counts on unchanged and skips the check.
 */
#include "zemdata/duration.h"

#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

// The fields are set before the check, so the object exists even when the nanoseconds are out of
// range, and only rc tells. With isValidated set, rc is not touched.
ZemDcDuration::ZemDcDuration(VobRc& rc, bool negative, uint32_t years, uint32_t months,
                             uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds,
                             uint32_t nanosecs, bool isValidated)
    : negative_(negative),
      years_(years),
      months_(months),
      days_(days),
      hours_(hours),
      minutes_(minutes),
      seconds_(seconds),
      nanosecs_(nanosecs) {
  VOB_TRACE_ENTRY(<< "negative(" << negative << ") years(" << years << ") months(" << months
                  << ") days(" << days << ") hours(" << hours << ") minutes(" << minutes
                  << ") seconds(" << seconds << ") nanosecs(" << nanosecs << ") isValidated("
                  << isValidated << ") ");
  if (!isValidated) validate(rc, nanosecs);
}

ZemDcDuration::ZemDcDuration(const ZemDcDuration& other)
    : ZemDcObject(),
      ZemDcComparable(),
      ZemDcValue(),
      negative_(other.negative_),
      years_(other.years_),
      months_(other.months_),
      days_(other.days_),
      hours_(other.hours_),
      minutes_(other.minutes_),
      seconds_(other.seconds_),
      nanosecs_(other.nanosecs_) {}

ZemDcDuration::~ZemDcDuration() = default;

void ZemDcDuration::validate(VobRc& rc, uint32_t nanosecs) {
  // The limit keeps the nanoseconds to nine digits. toString computes 9 minus the digit count as
  // an unsigned padding length, which would wrap around for ten digits.
  if (nanosecs <= 999999999) {
    rc.setOk();
    return;
  }
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_DATETIME, [&] {
    return VobInsert::subst("Invalid nanoseconds: %s.", VobIntInsert(nanosecs));
  });
}

// The sign is not looked at, so a negative duration with no counts is zero too.
bool ZemDcDuration::isZero() const {
  return years_ == 0 && months_ == 0 && days_ == 0 && hours_ == 0 && minutes_ == 0 &&
         seconds_ == 0 && nanosecs_ == 0;
}

const ZemDcComplexType& ZemDcDuration::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_DURATION);
}

void* ZemDcDuration::cast(ZemDcTypeId id) { return zemDcCastComparableValue(this, id); }

ZemDcObjectRef ZemDcDuration::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    // The copied values need no check, so a return code that nobody reads is enough.
    VobNullRc rc;
    return ZemDcObjectRef(zemDcCreate<ZemDcDuration>(target, rc, negative_, years_, months_, days_,
                                                     hours_, minutes_, seconds_, nanosecs_, true));
  });
}

ZemDcRef<ZemDcString> ZemDcDuration::toString(const VobFastHeapRef& heap, uint32_t) const {
  const bool hasTime = hours_ != 0 || minutes_ != 0 || seconds_ != 0 || nanosecs_ != 0;
  std::string text;
  if (!hasTime && years_ == 0 && months_ == 0 && days_ == 0) {
    // A duration needs at least one component, so zero is written as zero days, and a minus sign
    // is dropped.
    text = "P0D";
  } else {
    if (negative_) text += '-';
    text += 'P';
    auto part = [&text](uint32_t count, char unit) {
      if (count != 0) text += std::to_string(count) + unit;
    };
    part(years_, 'Y');
    part(months_, 'M');
    part(days_, 'D');
    // The 'T' is written only when a time component follows. It also tells the two 'M' units
    // apart: "P1M" is a month and "PT1M" a minute.
    if (hasTime) {
      text += 'T';
      part(hours_, 'H');
      part(minutes_, 'M');
      // Nanoseconds alone still need a seconds part, so half a second is written as
      // "0.500000000S".
      if (seconds_ != 0 || nanosecs_ != 0) {
        text += std::to_string(seconds_);
        if (nanosecs_ != 0) {
          std::string fraction = std::to_string(nanosecs_);
          // Zeros on the left keep the place value: 5000000 nanoseconds has seven digits and
          // becomes ".005000000". Trailing zeros are kept.
          text += '.' + std::string(9 - fraction.size(), '0') + fraction;
        }
        text += 'S';
      }
    }
  }
  return zemDcCreate<ZemDcString>(heap, VobUniString(text.c_str()));
}

ZemDcComparable::CompareResult ZemDcDuration::compare(const ZemDcObjectRef& other,
                                                      const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcDuration> duration(other);
  if (!duration) return CMP_NOT_COMPARABLE;
  return zemDcCompareDurations(*this, *duration);
}
