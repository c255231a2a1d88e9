#include "directory/transform_answer_cache.h"

#include <cstring>

#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

constexpr DirectoryWalk kTransformWalk{PYLXDIR_TRANSFORM, PYLRC_INVALID_COMPONENT};

bool fits(const std::string& format) { return format.size() < PYL_TEXT_FIELD; }

}  // namespace

std::optional<DirectoryStamp> transformStamp(PylConnection& connection) {
  return directoryStamp(connection, kTransformWalk);
}

bool takeKeptTransformAnswer(const PylConnection& connection, const DirectoryStamp& stamp,
                             const PYLWROUTE_4& route, const std::string& format, int32_t& needed) {
  const PylTransformAnswerCache& cache = connection.directory.transformAnswer;
  if (!cache.filled || !fits(format) || format != cache.format ||
      std::memcmp(&cache.route, &route, sizeof route) != 0 ||
      !stillHolds(connection, cache.stamp, stamp))
    return false;
  needed = cache.needed;
  return true;
}

void keepTransformAnswer(PylConnection& connection, const DirectoryStamp& stamp,
                         const PylExitNode* answeredBy, const PYLWROUTE_4& route,
                         const std::string& format, int32_t needed) {
  PylTransformAnswerCache& cache = connection.directory.transformAnswer;
  cache.filled = 0;
  if (answeredBy != stamp.exit || !fits(format)) return;
  cache.stamp = keptStamp(connection, stamp);
  cache.needed = needed;
  std::memset(cache.format, 0, sizeof cache.format);
  std::memcpy(cache.format, format.data(), format.size());
  cache.route = route;
  cache.filled = 1;
}

}  // namespace pyl
