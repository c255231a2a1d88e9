// The operations of the performance, alert and in-flight areas that the
// element, reference and request frame calls. Those areas fill the table
// (InstallModelHooks in their own sources, called once by the agent before
// any model thread runs); a slot left empty means the frame has no such
// data: no list is made, nothing is read, nothing is freed beyond the
// frame's own records.
#pragma once

#include "hozbase/anchor_ref.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/time_value.h"

namespace hoz {

class StatRef;

struct ModelHooks {
  // Performance lists.
  PerfBSList* (*NewPerfList)() = nullptr;
  void (*DeletePerfList)(PerfBSList* list) = nullptr;
  void (*MergePerfList)(PerfBSList* into, PerfBSList* from) = nullptr;
  void (*ResetDetailCurrent)(PerfBSList* list, TimeValue now) = nullptr;
  int (*GetPerfDetail)(PerfBSList* list, StatRef& request, AnchorRef* ref, TimeValue now) = nullptr;
  void (*PrintPerfList)(const PerfBSList* list) = nullptr;
  // Alert lists.
  int (*GetErrData)(ErrDataList& list, StatRef& request,
                    const InlineServiceInfo& service) = nullptr;
  void (*RemoveErrList)(ErrDataList& list) = nullptr;
  void (*PrintErrList)(const ErrDataList& list) = nullptr;
  // In-flight and end-to-end lists.
  int (*GetInflightData)(InflightDataList& list, StatRef& request,
                         const InlineServiceInfo& service) = nullptr;
  void (*RemoveInflightList)(InflightDataList& list) = nullptr;
  void (*PrintInflightList)(const InflightDataList& list) = nullptr;
  // 1 when an entry of the list served the business flow.
  int (*BusinessFlowNameUsed)(InflightDataList& list, const char* flow) = nullptr;
  // Trace commands for a client's attached services (element lock held);
  // when empty, the controls go to every attached service of the element.
  void (*UpdateEteControlData)(StatBEItem& element, const TraceControl& controls) = nullptr;
  void (*UpdateInflightControlData)(StatBEItem& element, const TraceControl& controls) = nullptr;
  // The end of a reference's end-to-end watch.
  void (*LumetraFinal)(AnchorRef& ref) = nullptr;
  // An ended reference's list keeps what it shows and packs the rest.
  void (*FreezeInflightList)(InflightDataList& list) = nullptr;
};

// Replaces the whole table (a default-built one empties it).
void SetModelHooks(const ModelHooks& hooks);
const ModelHooks& Hooks();

// The calls the frame makes, each doing nothing (or giving none / 0)
// when its slot is empty.
PerfBSList* NewPerfList();
void DeletePerfList(PerfBSList* list);
void MergePerfList(PerfBSList* into, PerfBSList* from);
void ResetDetailCurrent(PerfBSList* list, TimeValue now);
int GetPerfDetail(PerfBSList* list, StatRef& request, AnchorRef* ref, TimeValue now);
void PrintPerfList(const PerfBSList* list);
int GetErrData(ErrDataList& list, StatRef& request, const InlineServiceInfo& service);
void RemoveErrList(ErrDataList& list);
void PrintErrList(const ErrDataList& list);
int GetInflightData(InflightDataList& list, StatRef& request, const InlineServiceInfo& service);
void RemoveInflightList(InflightDataList& list);
void PrintInflightList(const InflightDataList& list);
int BusinessFlowNameUsed(InflightDataList& list, const char* flow);

}  // namespace hoz
