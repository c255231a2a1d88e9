// Columns of the report rows: 32-bit little-endian words, blank-padded
// text without NUL, and the 16-character time stamps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hozbase/time_value.h"

namespace hoz {

void PutWord(unsigned char* row, size_t offset, uint32_t value);
// At most limit characters of text (up to its NUL), blanks after it.
void PutText(unsigned char* row, size_t offset, size_t width, const char* text,
             size_t limit = SIZE_MAX);
inline void PutText(unsigned char* row, size_t offset, size_t width, const std::string& text,
                    size_t limit = SIZE_MAX) {
  PutText(row, offset, width, text.c_str(), limit);
}
void PutStamp(unsigned char* row, size_t offset, TimeValue time);
// 16 blanks for a zero time.
void PutStampOrBlank(unsigned char* row, size_t offset, TimeValue time);
void PutBlanks(unsigned char* row, size_t offset, size_t width);

// Reading back (tests and traces).
uint32_t RowWord(const unsigned char* row, size_t offset);
std::string RowText(const unsigned char* row, size_t offset, size_t width);

}  // namespace hoz
