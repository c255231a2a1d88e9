#include <new>

#include "agent/model_note.h"
#include "agent/model_report.h"
#include "hozbase/agent_framework.h"
#include "hozbase/hozrc.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// Gives each open request of the element its data item for the reference.
void linkOpenRequests(StatBEItem& element, AnchorRef& ref) {
  for (GenericItem* i = element.sampleList.Head(); i; i = i->Next()) {
    auto* request = static_cast<StatRef*>(i->Object());
    if (IsElementKind(request->SampleType)) continue;
    if (!new (std::nothrow) DataItem(ref, *request))
      HOZ_MODEL_REPORT(HOZRC_FAILED_ALLOCATION, 0, nullptr);
  }
}

// A process of the restart file that started on its own has no creation
// time to match, but the local id of a process that attaches names no
// other live process: it is this one, or one long gone.
bool sameLocalId(const ProcInfo& pending, const ProcInfo& attaching) {
  return !pending.IdPending && !pending.IsSubsystem && !attaching.IdPending &&
         !attaching.IsSubsystem && pending.SameId(attaching.key);
}

}  // namespace

int AnchorRefActive(AnchorRef& ref, AvoAnchor& anchor) {
  StatBEList* list = TheStatBEList();
  if (!list) return 0;
  char name[kObjNameBytes + 1];
  AVO_CopyUnpad(name, anchor.service.ObjName, kObjNameBytes);
  StatBEItem* element = list->AddSubnode(name, static_cast<int>(anchor.service.ElementType));
  if (!element) return 0;
  element->Lock();
  ref.service = anchor.service;
  ProcInfo identity = LoadProcInfo(ref.service.Process);
  for (GenericItem* i = element->processList.Head(); i;) {
    auto* process = static_cast<ILSProcess*>(i->Object());
    i = i->Next();
    // A process the agent started has attached; it keeps the true start time.
    if (process->identity.IsSame(&identity) || sameLocalId(process->identity, identity))
      element->DropProcess(process, 1);
  }
  StoreProcInfo(ref.service.Process, identity);
  if (element->TerminatePending != 0) {
    anchor.TerminateILS();
    ref.TerminateSent = 1;
    --element->TerminatePending;
    ++element->Terminating;
  }
  ref.anchorItem.AddToList(&anchor.referenceList, 0, &ref);
  ref.elementItem.AddToList(&element->anchorList, 0, &ref);
  ++element->ActiveServices;
  list->AddInlineService(identity, name, static_cast<int>(ref.service.ElementType));
  if (!element->IsClient() && !element->RetainedPerfList) element->RetainedPerfList = NewPerfList();
  linkOpenRequests(*element, ref);
  if (element->IsClient()) list->AdoptAwaitedRecords(*element, ref);
  element->Online(static_cast<int>(ref.service.ElementType),
                  ref.service.InitDtl.SMCtrl.PerfInterval);
  element->Unlock();
  return 1;
}

namespace {

// An ended process keeps its messages' rows; the events under them are packed.
void freezeInflightLists(AnchorRef& ref) {
  if (!Hooks().FreezeInflightList) return;
  Hooks().FreezeInflightList(ref.eteList);
  for (GenericItem* i = ref.dataItems.Head(); i; i = i->Next()) {
    auto* item = static_cast<DataItem*>(i->Object());
    const int kind = item->SampleType;
    const bool inflight = kind == kSampleEteSummary || kind == kSampleEteDetail ||
                          kind == kSampleEteWatch || kind == kSampleInflightRows;
    if (inflight && item->ownsData && item->pData)
      Hooks().FreezeInflightList(*static_cast<InflightDataList*>(item->pData));
  }
}

// The end of the service, element lock held.
void endLocked(StatBEItem& element, AnchorRef& ref) {
  --element.ActiveServices;
  if (ref.anchorItem.List()) ref.anchorItem.RemoveFromList();
  ref.EndTime = CurrentTime();
  if (ref.TerminateSent == 1) --element.Terminating;
  ProcInfo identity = LoadProcInfo(ref.service.Process);
  const int runs = identity.IsProcessActive();
  if (!runs && element.RestartPending != 0) {
    --element.RestartPending;
    int status = 0;
    if (!element.StartSubnode(status)) ++element.RestartPending;
  }
  if (runs) {
    if (auto* process = new (std::nothrow) ILSProcess(identity)) {
      element.AddProcess(process);
      if (ref.TerminateSent == 1) ++element.TerminatePending;
    } else {
      HOZ_NOTE("Failed to allocate ILSProcess");
    }
  }
  if (Hooks().LumetraFinal) Hooks().LumetraFinal(ref);
  freezeInflightLists(ref);
}

int unkept(const AnchorRef& ref) {
  return ref.dataItems.Count() == 0 && ref.retaininterval == 0 ? 1 : 0;
}

}  // namespace

int AnchorRefInactive(AnchorRef& ref) {
  if (StatBEItem* element = ref.Owner()) {
    element->Lock();
    endLocked(*element, ref);
    element->Unlock();
  }
  return unkept(ref);
}

int AnchorRefEnded(AvoAnchor& anchor) {
  AnchorRef* ref = anchor.pRef;
  anchor.pRef = nullptr;
  if (!ref) return 0;
  StatBEItem* element = ref->Owner();
  if (!element) {
    // Never made active: nothing of the model knows it.
    if (ref->anchorItem.List()) ref->anchorItem.RemoveFromList();
    delete ref;
    return 1;
  }
  element->Lock();
  endLocked(*element, *ref);
  const int deleted = unkept(*ref);
  if (deleted) DeleteAnchorRef(ref);
  element->Unlock();
  return deleted;
}

void DeleteAnchorRef(AnchorRef* ref) {
  if (!ref) return;
  StatBEItem* element = ref->Owner();
  if (ref->performance) {
    if (element && !element->IsClient()) MergePerfList(element->RetainedPerfList, ref->performance);
    DeletePerfList(ref->performance);
    ref->performance = nullptr;
  }
  // No request keeps reading a reference that is gone.
  while (auto* item = static_cast<DataItem*>(ref->dataItems.FirstObject())) delete item;
  if (element) {
    element->Offline();
    ref->elementItem.RemoveFromList();
  }
  if (ref->anchorItem.List()) ref->anchorItem.RemoveFromList();
  RemoveInflightList(ref->inflightList);
  RemoveErrList(ref->alertList);
  RemoveInflightList(ref->eteList);
  delete ref;
}

void PrintAnchorRef(const AnchorRef& ref) {
  HOZ_NOTE("this = %p", static_cast<const void*>(&ref));
  AvoAnchor* anchor = ref.Anchor();
  HOZ_NOTE("AvoAnchor = %p", static_cast<const void*>(anchor));
  HOZ_NOTE("StatBEItem = %p", static_cast<const void*>(ref.Owner()));
  HOZ_NOTE("NodeName = %.64s", ref.service.NodeName);
  HOZ_NOTE("ObjName = %.132s", ref.service.ObjName);
  HOZ_NOTE("ElementType = %u", ref.service.ElementType);
  if (anchor) anchor->Print();
  PrintPerfList(ref.performance);
  PrintInflightList(ref.eteList);
  PrintErrList(ref.alertList);
  PrintInflightList(ref.inflightList);
  for (GenericItem* i = ref.dataItems.Head(); i; i = i->Next())
    static_cast<DataItem*>(i->Object())->Print();
}

void RaiseTerminate(AvoAnchor& anchor) {
  anchor.TerminateFlag = 1;
  anchor.RaiseNotify();
}

}  // namespace hoz
