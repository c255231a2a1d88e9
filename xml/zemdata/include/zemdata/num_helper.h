// ZemDcNumHelper: the numeric kernel of the number values: conversions
// between the number classes, the comparison across classes, and the
// canonical texts of big integers and decimals.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/value.h"

class ZemDcNumber;

class ZEM_EXPORT ZemDcNumHelper {
 public:
  enum TypeId {
    INT64 = 0,
    UINT64,
    INT32,
    UINT32,
    INT16,
    UINT16,
    INT8,
    UINT8,
    BIGINTEGER,
    DECIMAL,
    DOUBLE,
    FLOAT,
    INTEGER,
    NUMBER,
    NOT_NUMBER
  };
  enum TypeDecimal { ANY_NUMBER = 0, DECIMAL_NUMBER = 1, BIG_INTEGER = 2 };

  // Number texts longer than this are refused, so hostile text cannot make
  // the canonical-text routines take unbounded time or memory.
  static constexpr uint32_t MAX_NUMBER_TEXT = 100000;

  static TypeId typeId(ZemDcTypeId id);
  static ZemDcTypeId dcTypeId(TypeId id);
  static const char* getTypeName(TypeId id);

  // The source as the target type: the same object for its own type, for
  // Number and (integers) for Integer; else a new value on the heap or null
  // with 20202 in rc.
  static ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, const ZemDcNumber& source,
                                ZemDcTypeId target, uint32_t options);

  // a against b across the number classes through their common type.
  static ZemDcComparable::CompareResult compare(const ZemDcRef<ZemDcNumber>& a,
                                                const ZemDcRef<ZemDcNumber>& b, bool forEquality);
  // Two canonical texts by value ("0" equals "0.0").
  static ZemDcComparable::CompareResult cmpNumber(const VobUniString& a, const VobUniString& b);

  // Canonical text of any number text, or empty with 20202 in rc.
  static VobUniString normalizeNumber(VobRc& rc, const VobFastHeapRef& heap,
                                      const VobUniString& text, TypeDecimal kind);
  // A canonical decimal rounded half away from zero to an integer text.
  static VobUniString round(const VobUniString& text, const VobFastHeapRef& heap);
  // Cuts surplus fraction digits (no rounding); 20006 when the integer
  // digits exceed totalDigits.
  static VobUniString truncate(VobRc& rc, const VobUniString& text, uint32_t totalDigits,
                               uint32_t fractionDigits);

  // A canonical text as an integer, the first fraction digit rounding half
  // away from zero; false when it does not fit.
  static bool fromString(const VobUniString& text, uint64_t& magnitude, bool& positive);
  template <typename T>
  static bool fromString(const VobUniString& text, T& value);
  // The whole text (blanks trimmed) as one double.
  static bool fromString(const VobUniString& text, double& value);
  // The whole text (blanks trimmed), a finite decimal number, as the float
  // nearest to it: one rounding, where the double read first and narrowed
  // after may round a text near the middle of two floats the other way.
  static bool fromString(const VobUniString& text, float& value);

  // Rounded half away from zero; false outside T's range, NaN, infinities.
  template <typename T>
  static bool doubleToInteger(double value, T& out);
  // False for a finite value beyond the float range and for a not-a-number
  // whose payload a float has no room for; else the nearest float (a
  // not-a-number with its sign, quiet bit and payload as they are).
  static bool checkFloatRange(double value, float& out);
  // The double of a float; a not-a-number bit for bit, quiet bit as it is.
  static double widenFloat(float value);

  // Plain decimal text of a double (no exponent); empty for NaN and INF.
  static VobUniString toDecimal(const VobFastHeapRef& heap, double value);
  static VobUniString toBigInteger(const VobFastHeapRef& heap, double value);
  static VobUniString toString(const VobFastHeapRef& heap, double value);
  static VobUniString toString(const VobFastHeapRef& heap, float value);
  static VobUniString toBigInteger(const VobFastHeapRef& heap, int64_t value);
  static VobUniString toBigInteger(const VobFastHeapRef& heap, uint64_t value);
  static VobUniString toDecimal(const VobFastHeapRef& heap, int64_t value);
  static VobUniString toDecimal(const VobFastHeapRef& heap, uint64_t value);

 private:
  static VobUniString doTruncate(VobRc& rc, const VobUniString& text, uint32_t totalDigits,
                                 uint32_t fractionDigits);
};

// The message insert of a value: its type name and text, as Int32(300).
ZEM_EXPORT std::string zemDcTraceForm(const ZemDcObject& object);
