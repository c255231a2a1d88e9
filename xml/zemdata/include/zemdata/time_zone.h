// ZemDcTimeZone: the zone of an XML Schema date or time (type id 34): none,
// UTC, or hours and minutes east or west of UTC, carried in the duration's
// hours, minutes and sign.
#pragma once
#include "zemdata/duration.h"

class ZEM_EXPORT ZemDcTimeZone : public ZemDcDuration {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_TIMEZONE;
  enum Type { UNKNOWN = 0, UTC = 1, POS = 2, NEG = 3 };

  ZemDcTimeZone() : ZemDcTimeZone(UNKNOWN, true) {}
  // UNKNOWN or UTC; another kind fails the check unless isValidated.
  ZemDcTimeZone(VobRc& rc, Type type, bool isValidated);
  // An offset; 00:00 east or west becomes UTC.
  ZemDcTimeZone(VobRc& rc, Type type, uint32_t hours, uint32_t minutes, bool isValidated);
  ZemDcTimeZone(const ZemDcTimeZone& other);
  ~ZemDcTimeZone() override;

  static const ZemDcRef<ZemDcTimeZone>& getUnknown();
  static const ZemDcRef<ZemDcTimeZone>& getUTC();
  // The local standard-time offset (daylight saving time not applied).
  static ZemDcRef<ZemDcTimeZone> getCurrent(VobRc& rc, const VobFastHeapRef& heap);
  // Sets 20210 on a bad kind, hours or minutes; success leaves rc alone.
  static void validate(VobRc& rc, Type type, uint32_t hours, uint32_t minutes);
  static ZemDcRef<ZemDcTimeZone> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                            const VobUniString& text, uint32_t options);

  // "", "Z" or "+hh:mm" / "-hh:mm".
  VobUniString print() const;
  Type getType() const { return type_; }

  ZemDcTypeId getClassId() const override { return ZEMDC_TIMEZONE; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // Unknown zones stand for the parameters' default zone; never
  // CMP_NOT_COMPARABLE.
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override;

 protected:
  ZemDcTimeZone(Type type, bool isValidated);
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;

 private:
  Type type_;
};
