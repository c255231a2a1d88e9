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

bool takeLength(const uint8_t* in, size_t inSize, size_t* at, size_t* length) {
  *length = 0;
  for (unsigned shift = 0; shift < 8 * sizeof(size_t); shift += 7) {
    if (*at >= inSize) return false;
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

// Whether all size bytes are zero: no early way out, so the words are
// taken in a loop the compiler can widen.
bool allZero(const uint8_t* data, size_t size) {
  uint64_t any = 0;
  size_t at = 0;
  for (; at + sizeof any <= size; at += sizeof any) {
    uint64_t word = 0;
    std::memcpy(&word, data + at, sizeof word);
    any |= word;
  }
  for (; at < size; ++at) any |= data[at];
  return any == 0;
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

namespace {

// Walks the runs of packed against size bytes: zeros(at, length) for each
// run of zeros, others(at, bytes, length) for each run of other bytes;
// false when either refuses or the runs do not cover exactly size bytes.
template <typename Zeros, typename Others>
bool walkRuns(const uint8_t* packed, size_t packedSize, size_t size, Zeros zeros, Others others) {
  size_t at = 0;
  size_t filled = 0;
  while (at < packedSize) {
    size_t length = 0;
    if (!takeLength(packed, packedSize, &at, &length) || length > size - filled ||
        !zeros(filled, length))
      return false;
    filled += length;
    if (!takeLength(packed, packedSize, &at, &length) || length > size - filled ||
        length > packedSize - at || !others(filled, packed + at, length))
      return false;
    filled += length;
    at += length;
  }
  return filled == size;
}

}  // namespace

bool WUB_UnpackZeroRuns(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t size) {
  return walkRuns(
      packed, packedSize, size,
      [out](size_t at, size_t length) {
        std::memset(out + at, 0, length);
        return true;
      },
      [out](size_t at, const uint8_t* bytes, size_t length) {
        std::memcpy(out + at, bytes, length);
        return true;
      });
}

bool WUB_UnpackZeroRuns(const std::vector<uint8_t>& packed, uint8_t* out, size_t size) {
  return WUB_UnpackZeroRuns(packed.data(), packed.size(), out, size);
}

bool WUB_ZeroRunsHold(const uint8_t* packed, size_t packedSize, const uint8_t* data, size_t size) {
  return walkRuns(
      packed, packedSize, size,
      [data](size_t at, size_t length) { return allZero(data + at, length); },
      [data](size_t at, const uint8_t* bytes, size_t length) {
        return std::memcmp(data + at, bytes, length) == 0;
      });
}
