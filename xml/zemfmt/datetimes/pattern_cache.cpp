#include "datetimes/pattern_cache.h"

#include <map>
#include <utility>

namespace {

// Enough for the patterns of any set of formats a thread works with; past
// it the cache starts again rather than grow.
constexpr size_t kMaxPatterns = 256;

}  // namespace

std::shared_ptr<const ZemDateTimeFormat> zemCompiledDateTimePattern(const std::u16string& pattern,
                                                                    int32_t cutOffYear) {
  thread_local std::map<std::pair<std::u16string, int32_t>,
                        std::shared_ptr<const ZemDateTimeFormat>>
      compiled;
  auto key = std::make_pair(pattern, cutOffYear);
  if (const auto found = compiled.find(key); found != compiled.end()) return found->second;
  VobRc rc;
  auto made = std::make_shared<const ZemDateTimeFormat>(rc, VobUniString(pattern), cutOffYear);
  if (rc.isError()) return nullptr;
  if (compiled.size() >= kMaxPatterns) compiled.clear();
  compiled.emplace(std::move(key), made);
  return made;
}
