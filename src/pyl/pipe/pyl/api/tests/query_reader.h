// Reads a query result buffer back: its header and items, word by word.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pyl/pyl.h"

namespace pyl::test {

inline uint32_t wordAt(const void* data, size_t offset) {
  const auto* bytes = static_cast<const uint8_t*>(data) + offset;
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

inline void putWord(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct QueryItem {
  uint32_t type;
  std::string data;
};

// The items of a result; empty when the header is not one.
inline std::vector<QueryItem> queryItems(const PYLBUFFER& result) {
  std::vector<QueryItem> items;
  const void* data = result.pBuffer;
  if (!data || result.BufLen < 16 || wordAt(data, 0) != PYLQUERYRESULT_SIGNATURE) return items;
  const uint32_t size = wordAt(data, 12);
  size_t at = 16;
  for (uint32_t i = 0; i < wordAt(data, 8) && at + 16 <= size; ++i) {
    const uint32_t length = wordAt(data, at + 12);
    items.push_back(
        {wordAt(data, at + 8), std::string(static_cast<const char*>(data) + at + 16, length)});
    at += 16 + length;
  }
  return items;
}

}  // namespace pyl::test
