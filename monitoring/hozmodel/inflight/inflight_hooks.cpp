/*
 * Fills the in-flight slots of the model's hook table, directly where a function fits and through
 * a small adapter elsewhere.
 */
#include "inflight/inflight_hooks.h"

#include "inflight/detail_rows.h"
#include "inflight/inflight_list.h"
#include "watch/watch_sync.h"

namespace hoz {
namespace {

// The slot hands over a StatRef, from which the row request is built here.
int getInflightData(InflightDataList& list, StatRef& request, const InlineServiceInfo& service) {
  return GetInflightData(list, RowRequestOf(request), service);
}

// Drops RemoveList's result, which is 1 on every path.
void removeInflightList(InflightDataList& list) { RemoveList(list); }

int businessFlowNameUsed(InflightDataList& list, const char* flow) {
  return FlowNameUsed(list, flow);
}

}  // namespace

void FillInflightHooks(ModelHooks& hooks) {
  hooks.GetInflightData = getInflightData;
  hooks.RemoveInflightList = removeInflightList;
  hooks.PrintInflightList = PrintInflightDataList;
  hooks.BusinessFlowNameUsed = businessFlowNameUsed;
  hooks.LumetraFinal = LumetraFinal;
  hooks.FreezeInflightList = FreezeList;
}

}  // namespace hoz
