/*
 * Runs one conversion through the process's shared map cache and gives back its output or its
 * error as a string, so tests can compare both roads directly.
 */
#include "conv_fixture.h"

#include <string>
#include <vector>

#include "vobutil/error.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemconv/map_cache.h"
#include "zemutil/data_buffer.h"

namespace conv_test {

std::string convertText(const char16_t* map, std::string text, bool check, const char* format,
                        VobId* target) {
  ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
  ZemDataBuffer output;
  try {
    const VobId made = zemConvert(zemGetMapCache(), mapId(map), input, output, check, format);
    if (target != nullptr) *target = made;
    return std::string(output.getBuffer(), output.getDataLen());
  } catch (const VobError& error) {
    return "error " + std::to_string(error.getReturnCode()) + ": " + messageOf(error);
  }
}

std::string roadOutput(const char16_t* map, const std::string& text, bool flat) {
  // The switch outlasts the call, so it goes back to on afterwards. convertText turns a VobError
  // into text, so such a failure doesn't skip that.
  zemSetFlatRoad(flat);
  std::string out = convertText(map, text);
  zemSetFlatRoad(true);
  return out;
}

const ZemMap& compiled(const char16_t* name) {
  // The list only grows, which keeps every returned reference valid.
  static std::vector<ZemCachedMapPtr> held;
  held.push_back(zemGetMapCache().getMap(mapId(name), nullptr, nullptr));
  return held.back()->getMap();
}

}  // namespace conv_test
