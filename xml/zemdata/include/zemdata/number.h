// The numeric interfaces: ZemDcNumber (id 10) and ZemDcInteger (id 11), the
// bases of every number class (see number_values.h), with the comparison,
// arithmetic and bit operations that all numbers share.
#pragma once
#include "zemdata/value.h"

class ZEM_EXPORT ZemDcNumber : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_NUMBER;
  virtual bool isNegative() const = 0;
  // The negated number; null when the negation does not fit the result
  // type (an unsigned value above 0, the smallest Int64).
  virtual ZemDcRef<ZemDcNumber> minus() const = 0;
  void* cast(ZemDcTypeId id) override;

  // Across number classes; anything that is no number is not comparable.
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override;
  EqualResult equal(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const override;

  // Computed in double; the result is a ZemDcDouble. div and rem by zero
  // give 20011 "Divide by 0.".
  ZemDcRef<ZemDcNumber> add(VobRc& rc, const ZemDcRef<ZemDcNumber>& other) const;
  ZemDcRef<ZemDcNumber> sub(VobRc& rc, const ZemDcRef<ZemDcNumber>& other) const;
  ZemDcRef<ZemDcNumber> mul(VobRc& rc, const ZemDcRef<ZemDcNumber>& other) const;
  ZemDcRef<ZemDcNumber> div(VobRc& rc, const ZemDcRef<ZemDcNumber>& other) const;
  ZemDcRef<ZemDcNumber> rem(VobRc& rc, const ZemDcRef<ZemDcNumber>& other) const;

  // A big integer, a decimal (the text has a point) or a double (exponent,
  // INF, NaN), as the text shows.
  static ZemDcRef<ZemDcNumber> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                          const VobUniString& text, uint32_t options);

 private:
  bool getDouble(VobRc& rc, const ZemDcRef<ZemDcNumber>& other, double& a, double& b) const;
};

class ZEM_EXPORT ZemDcInteger : public ZemDcNumber {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_INTEGER;
  enum BResultType { B_NONE = 0, B_SIGNED = 1, B_UNSIGNED = 2 };
  void* cast(ZemDcTypeId id) override;

  // Bitwise operations on 64-bit patterns; signed with unsigned gives an
  // unsigned result.
  ZemDcRef<ZemDcInteger> band(VobRc& rc, const ZemDcRef<ZemDcInteger>& other) const;
  ZemDcRef<ZemDcInteger> bor(VobRc& rc, const ZemDcRef<ZemDcInteger>& other) const;
  ZemDcRef<ZemDcInteger> bxor(VobRc& rc, const ZemDcRef<ZemDcInteger>& other) const;
  ZemDcRef<ZemDcInteger> bneg(VobRc& rc) const;

  static ZemDcRef<ZemDcInteger> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                           const VobUniString& text, uint32_t options);

 private:
  BResultType getInteger(VobRc& rc, uint64_t& value) const;
  BResultType getIntegers(VobRc& rc, const ZemDcRef<ZemDcInteger>& other, uint64_t& a,
                          uint64_t& b) const;
  ZemDcRef<ZemDcInteger> createResult(BResultType kind, uint64_t bits) const;
  template <typename Op>
  ZemDcRef<ZemDcInteger> bitOp(VobRc& rc, const ZemDcRef<ZemDcInteger>& other, Op op) const;
};

// The base of the XML Schema date and time values (id 24); see date_time.h.
class ZemDcGBase;
