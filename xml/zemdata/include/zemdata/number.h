// The numeric interfaces: ZemDcNumber (id 10) and ZemDcInteger (id 11), the
// bases of every number class. Their classes, and the compare and minus
// that numbers share, come with the number values.
#pragma once
#include "zemdata/value.h"

class ZEM_EXPORT ZemDcNumber : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_NUMBER;
  virtual bool isNegative() const = 0;
  // The negated number.
  virtual ZemDcRef<ZemDcNumber> minus() const = 0;
  void* cast(ZemDcTypeId id) override;
};

class ZEM_EXPORT ZemDcInteger : public ZemDcNumber {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_INTEGER;
  void* cast(ZemDcTypeId id) override;
};

// The base of the XML Schema date and time values (id 24).
class ZEM_EXPORT ZemDcGBase : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_GBASE;
  void* cast(ZemDcTypeId id) override { return zemDcCastComparableValue(this, id); }
};
