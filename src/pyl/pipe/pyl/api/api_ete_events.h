// End-to-end events as a theme build merges them: every number of an
// event is four upper-case hexadecimal characters; an event's key tells
// events of the same origin apart.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pyl::eteevents {

// Events together stay below the end-to-end trailer's limit.
inline constexpr uint64_t kTrailerLimit = 60000;

struct Event {
  std::string_view bytes;
  std::string_view key;  // empty when the event has none
  bool hasKey;
};

// Reads up to count events from data into kept, stopping at the limit
// (total bytes kept so far and this event's length together reaching
// kTrailerLimit) or at an event that does not lie whole within data. 1, or
// 0 with the error recorded for an event that cannot be read.
int32_t readEvents(std::string_view data, uint32_t count, uint64_t& total,
                   std::vector<Event>& kept);

// The supplied events, then the theme's events whose key no kept event
// has.
std::vector<Event> merge(const std::vector<Event>& supplied, const std::vector<Event>& theme);

}  // namespace pyl::eteevents
