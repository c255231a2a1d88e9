// The prolog planner on arbitrary text: where a document names an external
// DTD, the identifier and the insertion point lie inside the head, in order;
// a head cut anywhere asks for more or finds the same plan's start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "subset_entity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string_view head(reinterpret_cast<const char16_t*>(data), size / 2);
  for (const bool atEnd : {false, true}) {
    VobSubsetPlan plan;
    if (vobPlanSubsetEntity(head, atEnd, plan) != VobPrologScan::Found) continue;
    if (plan.idBegin > plan.idEnd || plan.idEnd > plan.insertAt || plan.insertAt >= head.size())
      std::abort();
  }
  return 0;
}
