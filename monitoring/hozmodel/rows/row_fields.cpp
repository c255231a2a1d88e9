#include "rows/row_fields.h"

#include <cstring>

#include "hozbase/text_fields.h"

namespace hoz {

void PutWord(unsigned char* row, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) row[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutText(unsigned char* row, size_t offset, size_t width, const char* text, size_t limit) {
  CopyBlankPadded(reinterpret_cast<char*>(row + offset), text, width,
                  limit < width ? limit : width);
}

void PutStamp(unsigned char* row, size_t offset, TimeValue time) {
  FormatTimeStamp16(reinterpret_cast<char*>(row + offset), time);
}

void PutStampOrBlank(unsigned char* row, size_t offset, TimeValue time) {
  if (time.seconds == 0 && time.millis == 0)
    PutBlanks(row, offset, 16);
  else
    PutStamp(row, offset, time);
}

void PutBlanks(unsigned char* row, size_t offset, size_t width) {
  std::memset(row + offset, ' ', width);
}

uint32_t RowWord(const unsigned char* row, size_t offset) {
  const unsigned char* at = row + offset;
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

std::string RowText(const unsigned char* row, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(row + offset), width);
}

}  // namespace hoz
