#include "api/api_ete_events.h"

#include <algorithm>

#include "core/core_trace.h"
#include "core/hex_fields.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLAPI");

namespace pyl::eteevents {
namespace {

constexpr size_t kEventLengthAt = 0;
constexpr size_t kHeaderLengthAt = 4;
constexpr size_t kKeyLengthAt = 80;
constexpr size_t kKeyOffsetAt = 84;
constexpr uint32_t kKeyLengthFrom = 73;
constexpr uint32_t kKeyOffsetFrom = 85;

bool hexNumber(std::string_view event, size_t at, uint32_t& value) {
  return readHexAt(event.data(), event.size(), at, 4, value);
}

int32_t unreadable(int32_t position, const char* text) {
  pylRecordError(PYLRC_BUFFER_ERROR, PYLOPTYPE_PYL, PYLRC_BUFFER_ERROR, position, PYLETYPE_ERROR,
                 __LINE__, nullptr, nullptr, __FILE__, text);
  return 0;
}

// The key of a whole event; false when its fields cannot be read or point
// outside it.
bool locateKey(std::string_view event, uint32_t headerLength, Event& parsed) {
  parsed.hasKey = false;
  if (headerLength < kKeyLengthFrom) return true;
  uint32_t keyLength = 0;
  if (!hexNumber(event, kKeyLengthAt, keyLength)) return false;
  uint64_t keyAt = event.size() >= keyLength ? event.size() - keyLength : UINT64_MAX;
  if (headerLength >= kKeyOffsetFrom) {
    uint32_t keyOffset = 0;
    if (!hexNumber(event, kKeyOffsetAt, keyOffset)) return false;
    keyAt = uint64_t{headerLength} + keyOffset;
  }
  if (keyAt > event.size() || keyLength > event.size() - keyAt) return false;
  parsed.key = event.substr(keyAt, keyLength);
  parsed.hasKey = true;
  return true;
}

}  // namespace

int32_t readEvents(std::string_view data, uint32_t count, uint64_t& total,
                   std::vector<Event>& kept) {
  PYL_TRACE_FUNCTION("count=%u", count);
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string_view rest = data.substr(std::min(at, data.size()));
    uint32_t eventLength = 0;
    uint32_t headerLength = 0;
    if (!hexNumber(rest, kEventLengthAt, eventLength) ||
        !hexNumber(rest, kHeaderLengthAt, headerLength) || eventLength < 8 ||
        eventLength > rest.size())
      return unreadable(2, "Unable to retrieve values from ETE Event");
    if (total + eventLength >= kTrailerLimit) {
      PYL_TRACE_NOTE("ETE Event would overrun ETE Trailer buffer limit.");
      return 1;
    }
    Event event{rest.substr(0, eventLength), {}, false};
    if (!locateKey(event.bytes, headerLength, event))
      return unreadable(1, "Unable to retrieve specific values from ETE Event");
    kept.push_back(event);
    total += eventLength;
    at += eventLength;
  }
  return 1;
}

std::vector<Event> merge(const std::vector<Event>& supplied, const std::vector<Event>& theme) {
  std::vector<Event> kept = supplied;
  for (const Event& event : theme) {
    const bool duplicate =
        event.hasKey && std::any_of(kept.begin(), kept.end(),
                                    [&](const Event& k) { return k.hasKey && k.key == event.key; });
    if (!duplicate) kept.push_back(event);
  }
  return kept;
}

}  // namespace pyl::eteevents
