// The XML Schema date and time values: ZemDcGBase (id 24) and the eight
// classes date, time, dateTime, gYear, gYearMonth, gMonth, gDay and
// gMonthDay (ids 25 to 32). Each holds seven broken-down components, of
// which its kind uses some, and its time zone.
#pragma once
#include <cstdint>

#include "zemdata/time_zone.h"

class ZemDcCompareParams;

struct ZEM_EXPORT ZemDcGComponents {
  enum Type { YEAR = 1, MONTH = 2, DAY = 4, HOUR = 8, MINUTE = 16, SECOND = 32, NANOSEC = 64 };
  static constexpr uint32_t DATE_KIND = YEAR | MONTH | DAY;
  static constexpr uint32_t TIME_KIND = HOUR | MINUTE | SECOND | NANOSEC;

  int32_t year = 0;
  uint32_t month = 0, day = 0, hour = 0, minute = 0, second = 0, nanosec = 0;

  static ZemDcGComponents of(int32_t y, uint32_t mo, uint32_t d, uint32_t h = 0, uint32_t mi = 0,
                             uint32_t s = 0, uint32_t ns = 0) {
    ZemDcGComponents c;
    c.set(y, mo, d, h, mi, s, ns);
    return c;
  }
  void set(int32_t y, uint32_t mo, uint32_t d, uint32_t h, uint32_t mi, uint32_t s, uint32_t ns) {
    setDate(y, mo, d);
    setTime(h, mi, s, ns);
  }
  void setDate(int32_t y, uint32_t mo, uint32_t d) {
    year = y;
    month = mo;
    day = d;
  }
  void setTime(uint32_t h, uint32_t mi, uint32_t s, uint32_t ns) {
    hour = h;
    minute = mi;
    second = s;
    nanosec = ns;
  }
  // The components of the kind; the others set to 0.
  ZemDcGComponents masked(uint32_t kind) const;
  // The lexical form of the components of the kind, without the zone;
  // `digits` fraction digits at most (COMPAT_FORMATS: milliseconds).
  VobUniString print(uint32_t kind, uint32_t options, uint32_t digits) const;
};

class ZEM_EXPORT ZemDcGBase : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_GBASE;
  enum FormatOption { FORMAT_TZ = 0, FORMAT_UTC_Z = 1, FORMAT_NO_TZ = 2 };

  ZemDcGBase() : ZemDcGBase(ZemDcTimeZone::getUnknown()) {}
  explicit ZemDcGBase(const ZemDcRef<ZemDcTimeZone>& zone) : zone_(zone) {}
  ZemDcGBase(const ZemDcGBase& other)
      : ZemDcObject(), ZemDcComparable(), ZemDcValue(), zone_(other.zone_), comps_(other.comps_) {}

  const ZemDcRef<ZemDcTimeZone>& getTimeZone() const { return zone_; }
  // The own zone when known, else the default.
  const ZemDcTimeZone& getTimeZone(const ZemDcTimeZone& defaultZone) const;
  const ZemDcGComponents& getComponents() const { return comps_; }
  uint32_t getComponentsType() const { return kindOf(getClassId()); }
  static uint32_t kindOf(ZemDcTypeId id);
  int32_t getYear() const { return comps_.year; }
  uint32_t getMonth() const { return comps_.month; }
  uint32_t getDay() const { return comps_.day; }
  uint32_t getHour() const { return comps_.hour; }
  uint32_t getMinute() const { return comps_.minute; }
  uint32_t getSecond() const { return comps_.second; }
  uint32_t getNanosec() const { return comps_.nanosec; }

  // In UTC already (no hour 24 or second 60) for the default zone.
  bool isNormalized(const ZemDcTimeZone& defaultZone) const;
  VobUniString format(uint32_t options, FormatOption zoneOption, uint32_t digits) const;

  // The value of whatever date/time type the text has the form of;
  // COMPAT_FORMATS reads the loose digit-group form instead.
  static ZemDcRef<ZemDcGBase> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                         const VobUniString& text, uint32_t options);
  // Clear rc, or 20210 with the failing component.
  static void validateDate(VobRc& rc, int32_t year, uint32_t month, uint32_t day);
  static void validateTime(VobRc& rc, uint32_t hour, uint32_t minute, uint32_t second,
                           uint32_t nanosec);
  // The checks of the class of the id on its components.
  static void validate(VobRc& rc, ZemDcTypeId id, const ZemDcGComponents& c);
  static uint32_t daysInMonth(int32_t year, uint32_t month);

  ZemDcTypeId getClassId() const override { return ZEMDC_GBASE; }
  void* cast(ZemDcTypeId id) override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;

 protected:
  ZemDcGComponents& getComponentsNc() { return comps_; }
  void setUTC() { zone_ = ZemDcTimeZone::getUTC(); }
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;
  // Into UTC with the zone, resolving hour 24 and second 60; the day carry
  // moves the date when withDate. False, and the value unchanged, when the
  // year would leave the 32-bit range.
  bool normalizeInto(const ZemDcTimeZone& defaultZone, bool withDate);
  CompareResult compareAs(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const;

 private:
  ZemDcRef<ZemDcTimeZone> zone_;
  ZemDcGComponents comps_;
};

// One date/time class of the id; components outside its kind are 0.
template <typename Self, ZemDcTypeId ID>
class ZemDcGValue : public ZemDcGBase {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ID;

  // Takes the zone, checks the components unless isValidated (the result
  // in rc), and stores them whatever the checks found.
  ZemDcGValue(VobRc& rc, const ZemDcGComponents& components, const ZemDcRef<ZemDcTimeZone>& zone,
              bool isValidated);
  ZemDcGValue(const ZemDcGValue& other) : ZemDcObject(), ZemDcGBase(other) {}

  static void validate(VobRc& rc, const ZemDcGComponents& components) {
    ZemDcGBase::validate(rc, ID, components);
  }
  // A text of this type, or of a richer one that converts down to it.
  static ZemDcRef<Self> fromString(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                                   uint32_t options);

  ZemDcTypeId getClassId() const override { return ID; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override {
    return id == ID ? static_cast<Self*>(this) : ZemDcGBase::cast(id);
  }
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override {
    return compareAs(other, params);
  }
};

// The instances are made once in the library and exported, so that other
// libraries can build these values.
class ZemDcDate;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcDate, ZEMDC_DATE>;
class ZemDcTime;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcTime, ZEMDC_TIME>;
class ZemDcDateTime;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcDateTime, ZEMDC_DATETIME>;
class ZemDcGYear;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcGYear, ZEMDC_GYEAR>;
class ZemDcGYearMonth;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcGYearMonth, ZEMDC_GYEARMONTH>;
class ZemDcGMonth;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcGMonth, ZEMDC_GMONTH>;
class ZemDcGDay;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcGDay, ZEMDC_GDAY>;
class ZemDcGMonthDay;
extern template class ZEM_EXPORT ZemDcGValue<ZemDcGMonthDay, ZEMDC_GMONTHDAY>;

class ZEM_EXPORT ZemDcDate : public ZemDcGValue<ZemDcDate, ZEMDC_DATE> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcDate(VobRc& rc, int32_t year, uint32_t month, uint32_t day,
            const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(year, month, day), zone, isValidated) {}
};
class ZEM_EXPORT ZemDcTime : public ZemDcGValue<ZemDcTime, ZEMDC_TIME> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcTime(VobRc& rc, uint32_t hour, uint32_t minute, uint32_t second, uint32_t nanosec,
            const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(0, 0, 0, hour, minute, second, nanosec), zone,
                    isValidated) {}
  bool normalize(const ZemDcTimeZone& defaultZone) { return normalizeInto(defaultZone, false); }
};
class ZEM_EXPORT ZemDcDateTime : public ZemDcGValue<ZemDcDateTime, ZEMDC_DATETIME> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcDateTime(VobRc& rc, int32_t year, uint32_t month, uint32_t day, uint32_t hour,
                uint32_t minute, uint32_t second, uint32_t nanosec,
                const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(year, month, day, hour, minute, second, nanosec), zone,
                    isValidated) {}
  // A dateTime at 00:00:00 from a poorer value: 2000 for a missing year,
  // 1 for a missing month or day; the same zone.
  explicit ZemDcDateTime(const ZemDcGBase& value);
  // False, and the value unchanged, when the year would leave the 32-bit
  // range.
  bool normalize(const ZemDcTimeZone& defaultZone) { return normalizeInto(defaultZone, true); }
};
class ZEM_EXPORT ZemDcGYear : public ZemDcGValue<ZemDcGYear, ZEMDC_GYEAR> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcGYear(VobRc& rc, int32_t year, const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(year, 0, 0), zone, isValidated) {}
};
class ZEM_EXPORT ZemDcGYearMonth : public ZemDcGValue<ZemDcGYearMonth, ZEMDC_GYEARMONTH> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcGYearMonth(VobRc& rc, int32_t year, uint32_t month, const ZemDcRef<ZemDcTimeZone>& zone,
                  bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(year, month, 0), zone, isValidated) {}
};
class ZEM_EXPORT ZemDcGMonth : public ZemDcGValue<ZemDcGMonth, ZEMDC_GMONTH> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcGMonth(VobRc& rc, uint32_t month, const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(0, month, 0), zone, isValidated) {}
};
class ZEM_EXPORT ZemDcGDay : public ZemDcGValue<ZemDcGDay, ZEMDC_GDAY> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcGDay(VobRc& rc, uint32_t day, const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(0, 0, day), zone, isValidated) {}
};
class ZEM_EXPORT ZemDcGMonthDay : public ZemDcGValue<ZemDcGMonthDay, ZEMDC_GMONTHDAY> {
 public:
  using ZemDcGValue::ZemDcGValue;
  ZemDcGMonthDay(VobRc& rc, uint32_t month, uint32_t day, const ZemDcRef<ZemDcTimeZone>& zone,
                 bool isValidated)
      : ZemDcGValue(rc, ZemDcGComponents::of(0, month, day), zone, isValidated) {}
};

// A new value of the class of the id (25 to 32) with the source's
// components of that kind and its zone, unchecked; null for other ids.
ZEM_EXPORT ZemDcObjectRef zemCreateDateTimeValue(VobRc& rc, const VobFastHeapRef& heap,
                                                 const ZemDcGBase& source, ZemDcTypeId id);
// The same from components and a zone.
ZEM_EXPORT ZemDcObjectRef zemDcCreateDateTime(const VobFastHeapRef& heap,
                                              const ZemDcGComponents& components,
                                              const ZemDcRef<ZemDcTimeZone>& zone, ZemDcTypeId id);
