/*
 * Walks the chain from the newest link back to the first, looking for a repeated identifier, and
 * prints the path found.
 */
#include "zemconv/map_cycle.h"

#include <deque>

#include "vobmf/map_def.h"
#include "vobutil/text_conversion.h"
#include "zemconv/map.h"

std::vector<VobId> ZemMapCycle::checkCycle(const VobId& id) const {
  std::deque<const ZemMap*> walked;
  for (const ZemMapCycle* link = this; link != nullptr; link = link->previous_) {
    // Adding at the front turns the newest-first walk into call order: when A calls B, asking for
    // A gives A, B, A.
    walked.push_front(link->map_);
    if (link->map_->getMap().id() == id) {
      std::vector<VobId> cycle;
      for (const ZemMap* map : walked) cycle.push_back(map->getMap().id());
      cycle.push_back(id);
      return cycle;
    }
  }
  return {};
}

std::string ZemMapCycle::print(const std::vector<VobId>& cycle) {
  std::string text;
  for (const VobId& id : cycle) {
    if (!text.empty()) text += "->";
    const std::u16string name = id.toString();
    text += vobToMbcs(name.c_str(), static_cast<uint32_t>(name.size()), false);
  }
  return text;
}
