/*
 * Asks a connection for its exits and scans the returned buffer for an active entry of one kind.
 * The buffer is freed as soon as the scan ends, so only the answer leaves.
 */
#include "vela_context.h"

#include <cstdint>
#include <cstring>

namespace yixfwk {

namespace {

constexpr uint32_t kExitsOption = 128;
constexpr uint32_t kErrorAnalysis = 5;
// The result's header and the one item's header, then the entry count.
constexpr uint32_t kCountOffset = 16 + 16;
constexpr uint32_t kEntrySize = 12;

uint32_t wordAt(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

bool listsActiveExit(const uint8_t* data, uint32_t length) {
  if (length < kCountOffset + 4) return false;
  const uint32_t count = wordAt(data + kCountOffset);
  // The count comes from the buffer itself, so the entries that fit cap it: 60 bytes leave 24
  // after the count, room for two entries even if the count says five.
  const uint32_t room = (length - kCountOffset - 4) / kEntrySize;
  for (uint32_t i = 0; i < count && i < room; ++i) {
    const uint8_t* entry = data + kCountOffset + 4 + i * kEntrySize;
    if (wordAt(entry) == kErrorAnalysis && wordAt(entry + 8) == 1) return true;
  }
  return false;
}

}  // namespace

bool hasErrorAnalysisExit(HPYL hpyl) {
  PYLBUFFER result{};
  if (pylQueryContext(hpyl, kExitsOption, &result) != 1 || !result.pBuffer) return false;
  const bool found = listsActiveExit(static_cast<const uint8_t*>(result.pBuffer), result.BufLen);
  pylFreeBuffer(hpyl, &result);
  return found;
}

}  // namespace yixfwk
