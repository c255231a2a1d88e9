// ZemDcDuration: the XML Schema duration value (type id 33), a sign and
// seven counts kept exactly as given (never normalised).
#pragma once
#include "zemdata/value.h"

class ZEM_EXPORT ZemDcDuration : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_DURATION;

  ZemDcDuration() = default;
  // Stores the fields; unless isValidated the nanoseconds are checked.
  ZemDcDuration(VobRc& rc, bool negative, uint32_t years, uint32_t months, uint32_t days,
                uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t nanosecs,
                bool isValidated);
  ZemDcDuration(const ZemDcDuration& other);
  ~ZemDcDuration() override;

  // 20210 "Invalid nanoseconds: %s." above 999999999; clears rc otherwise.
  static void validate(VobRc& rc, uint32_t nanosecs);
  static ZemDcRef<ZemDcDuration> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                            const VobUniString& text, uint32_t options);

  bool isZero() const;
  bool isNegative() const { return negative_; }
  uint32_t getYears() const { return years_; }
  uint32_t getMonths() const { return months_; }
  uint32_t getDays() const { return days_; }
  uint32_t getHours() const { return hours_; }
  uint32_t getMinutes() const { return minutes_; }
  uint32_t getSeconds() const { return seconds_; }
  uint32_t getNanosecs() const { return nanosecs_; }

  ZemDcTypeId getClassId() const override { return ZEMDC_DURATION; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // The partial order of XML Schema durations; one month and 30 days are
  // not comparable.
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;

 private:
  bool negative_ = false;
  uint32_t years_ = 0;
  uint32_t months_ = 0;
  uint32_t days_ = 0;
  uint32_t hours_ = 0;
  uint32_t minutes_ = 0;
  uint32_t seconds_ = 0;
  uint32_t nanosecs_ = 0;
};

// The order of two durations (XML Schema's four reference dateTimes at
// millisecond precision, the nanoseconds deciding a tie).
ZEM_EXPORT ZemDcComparable::CompareResult zemDcCompareDurations(const ZemDcDuration& a,
                                                                const ZemDcDuration& b);
