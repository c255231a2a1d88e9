// The values of packed and zoned fields. The direct road reads the digits
// and builds the canonical text the number classes hold; the road through
// number text (the descriptor's text, then the value class's own reading)
// decides every field the direct road leaves: another value class, a
// fraction a big integer cannot hold, bytes that do not read (it words the
// error).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "vobutil/fast_heap.h"
#include "zemdata/value.h"
#include "zemmdr_export.h"
#include "zemutil/cbl_decimal.h"

// Room for the longest canonical text: "-", the integer digits, "." and
// the fraction digits of the longest field, and a point and zero added.
inline constexpr size_t kZemDecimalTextRoom = 2 * ZemCblDecimal::MAX_DIGITS + 6;

// The canonical text (kZemDecimalTextRoom units at most) that the Decimal
// or BigInteger of the bytes holds, written to `text`; 0 where the road
// through text must decide. The descriptor is validated.
ZEMMDR_EXPORT size_t zemDecimalText(const ZemCblDecimal& decimal, ZemDcTypeId type,
                                    const char* bytes, uint32_t count, char16_t* text);

// The same text in ASCII from the field's digits and sign as
// ZemCblDigitReader reads them.
ZEMMDR_EXPORT size_t zemDecimalDigitsText(const ZemCblDecimal& decimal, ZemDcTypeId type,
                                          const char* digits, bool negative, char* text);

// The value of the bytes as a Decimal or BigInteger on the heap, or null
// where the road through text must decide. The descriptor is validated.
ZEMMDR_EXPORT ZemDcRef<ZemDcValue> zemDecimalValueDirect(const ZemCblDecimal& decimal,
                                                         ZemDcTypeId type,
                                                         const VobFastHeapRef& heap,
                                                         const char* bytes, uint32_t count);

// The value of the bytes through number text; null with the failure's text
// in error when they do not read.
ZEMMDR_EXPORT ZemDcRef<ZemDcValue> zemDecimalValueByText(const ZemCblDecimal& decimal,
                                                         ZemDcTypeId type,
                                                         const VobFastHeapRef& heap,
                                                         const char* bytes, uint32_t count,
                                                         std::string& error);
