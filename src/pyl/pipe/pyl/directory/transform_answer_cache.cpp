/*
 * Remembers a limited number of transformation answers in the connection and gives one back while
 * its route, format and directory stamp all match. The stamp comes first: the same one serves to
 * try the kept answers and, after a miss, to keep what the exits answered. Taking and keeping find
 * an entry by the same search, so a route and format never fill two places.
 */
#include "directory/transform_answer_cache.h"

#include <cstring>

#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

constexpr DirectoryWalk kTransformWalk{PYLXDIR_TRANSFORM, PYLRC_INVALID_COMPONENT};

// A format of PYL_TEXT_FIELD bytes or more bypasses the cache both ways: it is neither searched
// for nor kept.
bool fits(const std::string& format) { return format.size() < PYL_TEXT_FIELD; }

// The route is compared byte for byte, so a difference behind a name's terminator is a miss too.
bool answers(const PylTransformAnswer& kept, const PYLWROUTE_4& route, const std::string& format) {
  return kept.filled && kept.formatLength == format.size() &&
         std::memcmp(kept.format, format.data(), format.size()) == 0 &&
         std::memcmp(&kept.route, &route, sizeof route) == 0;
}

// The place of the kept answer for the route and format, or none.
std::optional<uint32_t> placeOf(const PylTransformAnswerCache& cache, const PYLWROUTE_4& route,
                                const std::string& format) {
  for (uint32_t i = 0; i < PYL_KEPT_TRANSFORM_ANSWERS; ++i)
    if (answers(cache.answers[i], route, format)) return i;
  return std::nullopt;
}

}  // namespace

std::optional<DirectoryStamp> transformStamp(PylConnection& connection) {
  return directoryStamp(connection, kTransformWalk);
}

bool takeKeptTransformAnswer(const PylConnection& connection, const DirectoryStamp& stamp,
                             const PYLWROUTE_4& route, const std::string& format, int32_t& needed) {
  if (!fits(format)) return false;
  const PylTransformAnswerCache& cache = connection.directory.transformAnswer;
  const std::optional<uint32_t> place = placeOf(cache, route, format);
  if (!place) return false;
  const PylTransformAnswer& kept = cache.answers[*place];
  // A stale answer stays in its place; the next keep for the same route and format finds it there
  // and overwrites it.
  if (!stillHolds(connection, kept.stamp, stamp)) return false;
  needed = kept.needed;
  return true;
}

void keepTransformAnswer(PylConnection& connection, const DirectoryStamp& stamp,
                         const PylExitNode* answeredBy, const PYLWROUTE_4& route,
                         const std::string& format, int32_t needed) {
  if (!fits(format)) return;
  PylTransformAnswerCache& cache = connection.directory.transformAnswer;
  const std::optional<uint32_t> place = placeOf(cache, route, format);
  if (answeredBy != stamp.exit) {  // another exit's answer holds under no stamp of ours
    if (place) cache.answers[*place].filled = 0;
    return;
  }
  PylTransformAnswer& kept = cache.answers[place ? *place : cache.next];
  // Only a new route and format moves the round-robin position, which wraps from the last place to
  // 0.
  if (!place) cache.next = (cache.next + 1) % PYL_KEPT_TRANSFORM_ANSWERS;
  kept.stamp = keptStamp(connection, stamp);
  kept.needed = needed;
  std::memset(kept.format, 0, sizeof kept.format);
  std::memcpy(kept.format, format.data(), format.size());
  kept.formatLength = static_cast<uint32_t>(format.size());
  kept.route = route;
  kept.filled = 1;
}

}  // namespace pyl
