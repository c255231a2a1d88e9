/*
 * Reads and writes record fields at fixed byte offsets, checking the length first so that a short
 * or missing record yields zeros or empty text.
 */
#include "inflight/inflight_record.h"

#include "hozbase/record_types.h"

namespace hoz {
namespace {

const unsigned char kNoTheme[24] = {};

}  // namespace

const unsigned char* InflightRecord::ThemeId() const {
  // The id takes bytes 4 to 27; the zero block lets callers copy a full id either way.
  return length_ >= 28 ? data_ + 4 : kNoTheme;
}

uint32_t InflightRecord::word(uint32_t offset) const {
  return data_ ? RecordWord(data_, length_, offset) : 0;
}

std::string InflightRecord::text(uint32_t offset) const {
  return data_ ? RecordText(data_, length_, offset, kInflightTextBytes) : "";
}

void SetInflightIndex(CacheItem* item, uint32_t index) {
  if (!item || !item->data || item->length < 36) return;
  // Stored low byte first: 258 becomes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) item->data[32 + i] = static_cast<unsigned char>(index >> (8 * i));
}

uint32_t WorkflowRecord::NumRoutes() const {
  if (!data_ || length_ < kWorkflowBytes) return 0;
  const uint32_t counted = RecordWord(data_, length_, 4);
  // Caps the stated count at the whole routes present: 5 stated with room for 2 gives 2.
  const uint32_t room = (length_ - kWorkflowBytes) / kRouteBytes;
  return counted < room ? counted : room;
}

std::string WorkflowRecord::Service() const {
  return data_ ? RecordText(data_, length_, 12, kInflightTextBytes) : "";
}

std::string WorkflowRecord::routeText(uint32_t route, uint32_t offset) const {
  if (route >= NumRoutes()) return "";
  return RecordText(data_, length_, kWorkflowBytes + route * kRouteBytes + offset,
                    kInflightTextBytes);
}

}  // namespace hoz
