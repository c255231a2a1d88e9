// One text form for every machine number, and one strict reading of it.
// Floating values are written in a scientific form with the fewest digits
// that read back to the same value ("1.2345E2", "-2.5E-10"), or as "0",
// "-0", "INF", "-INF", "NaN". Readers accept surrounding white space and
// nothing else, and raise ZEMRC_CONVERSION_FAILED otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zem_export.h"

using ZEMINT32 = int32_t;
using ZEMUINT32 = uint32_t;
using ZEMINT64 = int64_t;
using ZEMUINT64 = uint64_t;

enum ZemFloatType : int {
  ZEM_FLOAT_FINITE = 0,
  ZEM_FLOAT_POS_ZERO = 1,
  ZEM_FLOAT_NEG_ZERO = 2,
  ZEM_FLOAT_POS_INF = 3,
  ZEM_FLOAT_NEG_INF = 4,
  ZEM_FLOAT_NAN = 5,
};

// Buffer sizes of the narrow formatters, terminating zero included.
inline constexpr size_t ZEM_FLOAT_TEXT_SIZE = 25;
inline constexpr size_t ZEM_INT64_TEXT_SIZE = 21;

// Formatting. The buffers hold at least the sizes above.
ZEM_EXPORT ZemFloatType zemToString(double value, char* buffer);
ZEM_EXPORT void zemToString(float value, char* buffer);
ZEM_EXPORT std::u16string zemToString(double value);
ZEM_EXPORT std::u16string zemToString(float value);
ZEM_EXPORT std::u16string zemToString(int32_t value);
ZEM_EXPORT std::u16string zemToString(uint32_t value);
// The decimal text of the value; null for a null buffer.
ZEM_EXPORT char* zemSprintfInt64(char* buffer, int64_t value);
ZEM_EXPORT char* zemSprintfUint64(char* buffer, uint64_t value);

// Reading; each raises ZEMRC_CONVERSION_FAILED on a text that is not
// exactly one number of the type.
ZEM_EXPORT void zemFromString(const char* text, int32_t& value);
ZEM_EXPORT void zemFromString(const char* text, uint32_t& value);
ZEM_EXPORT void zemFromString(const char* text, int64_t& value);
ZEM_EXPORT void zemFromString(const char* text, uint64_t& value);
// Also takes "INF" and "-INF" (exactly), "NaN" and "-0".
ZEM_EXPORT void zemFromString(const char* text, double& value);
ZEM_EXPORT void zemFromString(const char* text, float& value);
// Reads a leading number without raising: true when one was read without
// overflowing (a text nearer zero than any double is the zero of its
// sign); end is behind it (at the start when there is none).
ZEM_EXPORT bool zemFromString(const char* text, double& value, char** end);

ZEM_EXPORT void zemFromString(const std::u16string& text, int32_t& value);
ZEM_EXPORT void zemFromString(const std::u16string& text, uint32_t& value);
ZEM_EXPORT void zemFromString(const std::u16string& text, int64_t& value);
ZEM_EXPORT void zemFromString(const std::u16string& text, uint64_t& value);
ZEM_EXPORT void zemFromString(const std::u16string& text, double& value);
ZEM_EXPORT void zemFromString(const std::u16string& text, float& value);
