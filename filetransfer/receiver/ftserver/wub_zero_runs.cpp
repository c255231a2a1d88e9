#include "wub_zero_runs.h"

#include <cstring>

namespace {

// Lengths in seven-bit groups, lowest first.
void putLength(std::vector<uint8_t>& out, size_t length) {
  while (length >= 0x80) {
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
}

bool takeLength(const std::vector<uint8_t>& in, size_t* at, size_t* length) {
  *length = 0;
  for (unsigned shift = 0; shift < 8 * sizeof(size_t); shift += 7) {
    if (*at >= in.size()) return false;
    const uint8_t byte = in[(*at)++];
    *length |= static_cast<size_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return true;
  }
  return false;
}

// The zero bytes at the start, eight at a time while they last.
size_t zeroRun(const uint8_t* data, size_t size) {
  size_t run = 0;
  for (uint64_t word = 0; run + sizeof word <= size; run += sizeof word) {
    std::memcpy(&word, data + run, sizeof word);
    if (word != 0) break;
  }
  while (run < size && data[run] == 0) ++run;
  return run;
}

size_t otherRun(const uint8_t* data, size_t size) {
  const void* zero = std::memchr(data, 0, size);
  return zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
}

}  // namespace

std::vector<uint8_t> WUB_PackZeroRuns(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(size / 4 + 16);
  size_t at = 0;
  while (at < size) {
    const size_t zeros = zeroRun(data + at, size - at);
    at += zeros;
    const size_t others = otherRun(data + at, size - at);
    putLength(out, zeros);
    putLength(out, others);
    out.insert(out.end(), data + at, data + at + others);
    at += others;
  }
  // Kept for long: no room to spare.
  return std::vector<uint8_t>(out.begin(), out.end());
}

bool WUB_UnpackZeroRuns(const std::vector<uint8_t>& packed, uint8_t* out, size_t size) {
  size_t at = 0;
  size_t filled = 0;
  while (at < packed.size()) {
    size_t zeros = 0;
    size_t others = 0;
    if (!takeLength(packed, &at, &zeros) || zeros > size - filled) return false;
    std::memset(out + filled, 0, zeros);
    filled += zeros;
    if (!takeLength(packed, &at, &others) || others > size - filled || others > packed.size() - at)
      return false;
    std::memcpy(out + filled, packed.data() + at, others);
    filled += others;
    at += others;
  }
  return filled == size;
}
