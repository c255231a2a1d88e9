// The link of one report request to one business element (StatRef) and to
// one of the element's inline services (DataItem, holding the data list
// the request reads).
#pragma once

#include "hozbase/anchor_ref.h"
#include "hozbase/generic_list.h"
#include "hozmodel/report_table.h"

namespace hoz {

struct StatBEItem;

// Report kinds (SampleType).
inline constexpr int kSampleMsgSize = 0;
inline constexpr int kSampleApMsgSize = 1;
inline constexpr int kSampleMsgRate = 2;
inline constexpr int kSampleSvcTime = 3;
inline constexpr int kSampleTfcCounts = 4;
inline constexpr int kSampleEteStatus = 5;
inline constexpr int kSampleEteSummary = 6;
inline constexpr int kSampleEteDetail = 7;
inline constexpr int kSampleSvrStatus = 8;
inline constexpr int kSampleAlerts = 9;
inline constexpr int kSampleInflightRows = 10;
inline constexpr int kSampleInstances = 11;
inline constexpr int kSampleEteWatch = 12;

// Request modes (DataType).
inline constexpr int kInteractive = 0;

inline bool IsPerformanceKind(int sampleType) { return sampleType >= 0 && sampleType <= 4; }
// Kinds whose rows come from the element itself: no data items.
inline bool IsElementKind(int sampleType) {
  return sampleType == kSampleEteStatus || sampleType == kSampleSvrStatus ||
         sampleType == kSampleInstances;
}

class StatRef {
 public:
  StatRef();
  // Frees the total performance list and leaves both lists.
  ~StatRef();
  StatRef(const StatRef&) = delete;
  StatRef& operator=(const StatRef&) = delete;

  int GetData();
  // Deletes the data items and leaves the element (its lock held).
  void Unbind();
  void Print() const;
  StatBEItem* Element() const { return static_cast<StatBEItem*>(elementItem.ListContainer()); }
  hoz_Sample* Sample() const { return static_cast<hoz_Sample*>(requestItem.ListContainer()); }
  int IsIntervalized() const { return DataType != kInteractive ? 1 : 0; }
  // Hands one row to the request's table: 1 when its filter wanted it.
  int AddRow(const void* row);

  GenericItem requestItem;
  GenericItem elementItem;
  GenericList dataItems;
  int DataType = 0;
  int SampleType = 0;
  PerfBSList* totalPerformance = nullptr;
};

class DataItem {
 public:
  DataItem(AnchorRef& ref, StatRef& request);
  ~DataItem();
  DataItem(const DataItem&) = delete;
  DataItem& operator=(const DataItem&) = delete;

  StatRef* Request() const { return static_cast<StatRef*>(requestItem.ListContainer()); }
  AnchorRef* Ref() const { return static_cast<AnchorRef*>(referenceItem.ListContainer()); }
  void Print() const;

  GenericItem referenceItem;
  GenericItem requestItem;
  int DataType = 0;
  int SampleType = 0;
  void* pData = nullptr;
  int ownsData = 0;  // pData is the item's own list
  int counted = 0;   // the item counted itself in its service's entry
};

}  // namespace hoz
