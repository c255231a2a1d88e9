// One report request on a model table: which business elements it covers
// (its subnodes), its origin node and business flow, whether it is
// intervalized, and one StatRef per covered element through which the
// model hands it rows. The request object of each model table holds one
// as a member.
//
// Locks, in the order they are taken: the model's element list, the
// agent's request list, a request's SubnodeList, an element's lock.
// Nothing takes an earlier one while holding a later one.
#pragma once

#include <cstdint>

#include "agentfw/tavo.h"
#include "hozbase/generic_list.h"
#include "hozmodel/report_table.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"

namespace juqtables {

inline constexpr int kMaxFlowName = 132;
inline constexpr int kMaxOriginNode = 64;

class hoz_Sample final : public hoz::hoz_Sample {
 public:
  hoz_Sample();
  // Frees the flow name and leaves the request list; resetSubnodes must
  // have run before.
  ~hoz_Sample() override;

  // Sets the request up for the framework's table object (`rows` is the
  // same object as the model sees it) and the table's sample type. Stays
  // not set up (SubnodeCount() -1) without memory or during termination.
  void setSubnodes(tavo* table, hoz::ReportTable* rows, int sampleType);
  // A new reference at the head of SubnodeList, or null without memory;
  // the caller holds SubnodeList's lock.
  hoz::StatRef* addSubnode();
  void setOriginNode();
  void setFlowName();
  // 1 when the model gave data for at least one reference.
  int getSubnodeData();
  // Back to not set up: off the request list, every reference cleared
  // from its element and freed.
  void resetSubnodes();
  void Print();
  // Attaches a business element the model has just added, when this
  // request covers it (request list locked by the caller).
  void attachNewElement(hoz::StatBEItem& element);

  // What the model reads.
  hoz::ReportTable* Table() override { return rows_; }
  int DataType() const override { return dataType_; }
  int SampleType() const override { return sampleType_; }
  int SubnodeCount() const override { return subnodeCount_; }
  const char* BusinessFlow() const override { return FlowName; }
  int IsUAdvisor() const override { return Uadvisor; }

  const char* OriginNode = nullptr;  // the ORIGINNODE value, unpadded, or null
  char* FlowName = nullptr;          // owned, unpadded BUSFLOW value
  int32_t OnList = 0;
  int32_t Uadvisor = 0;
  hoz::LockedList* SubnodeList = nullptr;
  hoz::GenericItem ListItem;

 private:
  // SetSubnode on the element under a guard; false when it failed.
  bool attach(hoz::StatBEItem& element, hoz::StatRef& reference);
  // A new reference put on the element's sample list (no data items).
  void bindNewElement(hoz::StatBEItem& element);
  void releaseFlowName();
  void clearReferences();

  char originNode_[kMaxOriginNode + 1] = {};
  int32_t subnodeCount_ = -1;
  int32_t dataType_ = 0;
  int32_t sampleType_ = 0;
  tavo* table_ = nullptr;
  hoz::ReportTable* rows_ = nullptr;
};

// Attaches a business element the model has just put on its element list
// to every running request that covers it, and gives a client its
// end-to-end watch reference.
void setSubnode(hoz::StatBEItem* element);

}  // namespace juqtables
