// The performance, alert and in-flight operations behind the hook table
// the element, reference and request frame calls.
#include "alerts/err_data_list.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_ref.h"
#include "inflight/inflight_hooks.h"
#include "performance/perf_rows.h"

namespace hoz {
namespace {

PerfBSList* newPerfList() { return new (std::nothrow) PerfBSList; }
void deletePerfList(PerfBSList* list) { delete list; }

void mergePerfList(PerfBSList* into, PerfBSList* from) {
  if (into && from) into->MergeFrom(*from);
}

void resetDetailCurrent(PerfBSList* list, TimeValue now) {
  if (list) list->ResetDetailCurrent(now);
}

int getPerfDetail(PerfBSList* list, StatRef& request, AnchorRef* ref, TimeValue now) {
  return list ? GetPerfDetail(*list, RowRequestOf(request), PerfOriginOf(ref), now) : 0;
}

void printPerfList(const PerfBSList* list) {
  if (list) list->Print();
}

int getErrData(ErrDataList& list, StatRef& request, const InlineServiceInfo& service) {
  return GetErrData(list, RowRequestOf(request), service);
}

void removeErrList(ErrDataList& list) { RemoveList(list); }

}  // namespace

void InstallModelHooks() {
  ModelHooks hooks = Hooks();
  hooks.NewPerfList = newPerfList;
  hooks.DeletePerfList = deletePerfList;
  hooks.MergePerfList = mergePerfList;
  hooks.ResetDetailCurrent = resetDetailCurrent;
  hooks.GetPerfDetail = getPerfDetail;
  hooks.PrintPerfList = printPerfList;
  hooks.GetErrData = getErrData;
  hooks.RemoveErrList = removeErrList;
  hooks.PrintErrList = PrintErrDataList;
  FillInflightHooks(hooks);
  SetModelHooks(hooks);
}

}  // namespace hoz
