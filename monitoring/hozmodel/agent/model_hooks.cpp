#include "hozmodel/model_hooks.h"

namespace hoz {
namespace {

ModelHooks& table() {
  static ModelHooks hooks;
  return hooks;
}

}  // namespace

void SetModelHooks(const ModelHooks& hooks) { table() = hooks; }
const ModelHooks& Hooks() { return table(); }

PerfBSList* NewPerfList() { return Hooks().NewPerfList ? Hooks().NewPerfList() : nullptr; }
void DeletePerfList(PerfBSList* list) {
  if (list && Hooks().DeletePerfList) Hooks().DeletePerfList(list);
}
void MergePerfList(PerfBSList* into, PerfBSList* from) {
  if (into && from && Hooks().MergePerfList) Hooks().MergePerfList(into, from);
}
void ResetDetailCurrent(PerfBSList* list, TimeValue now) {
  if (list && Hooks().ResetDetailCurrent) Hooks().ResetDetailCurrent(list, now);
}
int GetPerfDetail(PerfBSList* list, StatRef& request, AnchorRef* ref, TimeValue now) {
  return list && Hooks().GetPerfDetail ? Hooks().GetPerfDetail(list, request, ref, now) : 0;
}
void PrintPerfList(const PerfBSList* list) {
  if (list && Hooks().PrintPerfList) Hooks().PrintPerfList(list);
}
int GetErrData(ErrDataList& list, StatRef& request, const InlineServiceInfo& service) {
  return Hooks().GetErrData ? Hooks().GetErrData(list, request, service) : 0;
}
void RemoveErrList(ErrDataList& list) {
  if (Hooks().RemoveErrList) Hooks().RemoveErrList(list);
}
void PrintErrList(const ErrDataList& list) {
  if (Hooks().PrintErrList) Hooks().PrintErrList(list);
}
int GetInflightData(InflightDataList& list, StatRef& request, const InlineServiceInfo& service) {
  return Hooks().GetInflightData ? Hooks().GetInflightData(list, request, service) : 0;
}
void RemoveInflightList(InflightDataList& list) {
  if (Hooks().RemoveInflightList) Hooks().RemoveInflightList(list);
}
void PrintInflightList(const InflightDataList& list) {
  if (Hooks().PrintInflightList) Hooks().PrintInflightList(list);
}

int BusinessFlowNameUsed(InflightDataList& list, const char* flow) {
  return flow && Hooks().BusinessFlowNameUsed ? Hooks().BusinessFlowNameUsed(list, flow) : 0;
}

}  // namespace hoz
