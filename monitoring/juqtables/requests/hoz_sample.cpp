#include "juqtables/hoz_sample.h"

#include <cstdlib>
#include <cstring>

#include "agentfw/avo.h"
#include "hozbase/hoz_error.h"
#include "hozbase/hozrc.h"
#include "hozbase/trace_note.h"
#include "hozmodel/stat_be_list.h"
#include "juqtables/allocation.h"
#include "juqtables/report_agent.h"

RAS1_DEFINE_UNIT("juqtables");

namespace juqtables {
namespace {

constexpr const char* kUnit = "hozapcts";
constexpr const char* kRevision = "$Revision: 1.3 $";

// The caller holds the model's element list.
hoz::StatBEItem* firstElement(hoz::StatBEList* model) {
  return model ? static_cast<hoz::StatBEItem*>(model->Subnodes().FirstObject()) : nullptr;
}

hoz::StatBEItem* nextElement(const hoz::StatBEItem* element) {
  return static_cast<hoz::StatBEItem*>(element->listItem.NextObject());
}

hoz::StatBEItem* firstMatch(hoz::StatBEList* model, const char* name) {
  for (hoz::StatBEItem* element = firstElement(model); element; element = nextElement(element))
    if (element->MatchSubnode(name)) return element;
  return nullptr;
}

hoz::StatRef* firstReference(const hoz::LockedList& list) {
  return static_cast<hoz::StatRef*>(list.FirstObject());
}

hoz::StatRef* nextReference(const hoz::StatRef* reference) {
  return static_cast<hoz::StatRef*>(reference->requestItem.NextObject());
}

// Each filter on `column` in order, then the filter cursor back at the start.
template <class Visit>
void forEachFilter(tavo& table, const char* column, Visit visit) {
  FLT1_FILTERINFO* filter = nullptr;
  while (table.GetFilterInfo(&filter) == 0)
    if (filter && filter->column && std::strcmp(filter->column, column) == 0) visit(*filter);
  table.ResetFilterIndex();
}

// Holds the model's element list for the walks of a setup; without a
// model there is nothing to hold.
class ModelListLock {
 public:
  explicit ModelListLock(hoz::StatBEList* model) : model_(model) {
    if (model_) model_->Subnodes().Lock();
  }
  ~ModelListLock() {
    if (model_) model_->Subnodes().Unlock();
  }
  ModelListLock(const ModelListLock&) = delete;
  ModelListLock& operator=(const ModelListLock&) = delete;

 private:
  hoz::StatBEList* model_;
};

}  // namespace

hoz_Sample::hoz_Sample() = default;

hoz_Sample::~hoz_Sample() { releaseFlowName(); }

void hoz_Sample::releaseFlowName() {
  std::free(FlowName);
  FlowName = nullptr;
}

void hoz_Sample::setSubnodes(tavo* table, hoz::ReportTable* rows, int sampleType) {
  OnList = 0;
  Uadvisor = 0;
  subnodeCount_ = -1;
  table_ = table;
  rows_ = rows;
  sampleType_ = sampleType;
  if (table_ == nullptr) return;

  if (SubnodeList) {
    // Left by a setup refused during termination: it holds no reference.
    delete SubnodeList;
    SubnodeList = nullptr;
  }
  SubnodeList = allocate<hoz::LockedList>();
  if (SubnodeList == nullptr) {
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_ALLOCATION, 100, 0, 0, 2, __LINE__,
                  "hoz_Sample::setSubnodes", kRevision, kUnit, "HOZRC_FAILED_ALLOCATION");
    return;
  }
  SubnodeList->SetContainer(static_cast<hoz::hoz_Sample*>(this), "hoz_Sample");
  setOriginNode();
  setFlowName();
  HOZ_NOTE("Situation name = %s, Interval = %d", table_->SituationName(),
           static_cast<int>(table_->Interval()));

  ReportAgent& agent = Reports();
  if (agent.TerminateInProgress()) {
    HOZ_NOTE("Termination in progress, request ignored");
    return;
  }
  const bool bySituation =
      sampleType == 6 || sampleType == 7 || sampleType == 9 || sampleType == 10;
  dataType_ = (bySituation ? table_->SituationName()[0] != '\0' : table_->Interval() != 0) ? 1 : 0;
  HOZ_NOTE("Data type = %s", dataType_ ? "intervalized" : "interactive");

  hoz::StatBEList* model = hoz::TheStatBEList();
  {
    // The element list is held for the whole walk, taken before SubnodeList
    // because the model adds elements (setSubnode) with it held.
    ModelListLock elements(model);
    SubnodeList->Lock();
    subnodeCount_ = 0;
    if (std::strncmp(table_->SituationName(), "UADVISOR", 8) == 0) {
      Uadvisor = 1;
    } else {
      for (const char* name = table_->GetSubnode(); name[0] != '\0'; name = table_->GetSubnode()) {
        HOZ_NOTE("found subnode %s", name);
        ++subnodeCount_;
        hoz::StatBEItem* element = firstMatch(model, name);
        if (element == nullptr) continue;
        hoz::StatRef* reference = addSubnode();
        if (reference == nullptr) {
          subnodeCount_ = -1;
          break;
        }
        if (!attach(*element, *reference)) {
          HOZ_NOTE("TakeSampleConstructor Thread failed");
          hoz::hozError(nullptr, hoz::HOZRC_FAILED_THREAD, 100, 0, 0, 2, __LINE__,
                        "hoz_Sample::setSubnodes", kRevision, kUnit, "HOZRC_FAILED_THREAD");
        }
      }
      // Under the list lock: setSubnode reads the same cursor under it.
      table_->ResetGetSubnode();
    }
    if (subnodeCount_ == 0) {
      HOZ_NOTE("No subnodes specified, must be all");
      for (hoz::StatBEItem* element = firstElement(model); element;
           element = nextElement(element)) {
        if (OriginNode != nullptr && !element->MatchSubnode(OriginNode)) continue;
        hoz::StatRef* reference = addSubnode();
        if (reference == nullptr) {
          subnodeCount_ = -1;
          continue;
        }
        if (!attach(*element, *reference)) HOZ_NOTE("TakeSampleConstructor Thread failed");
      }
    }
    SubnodeList->Unlock();
  }

  if (subnodeCount_ == -1) {
    resetSubnodes();
  } else {
    hoz::LockedList& requests = agent.RequestList();
    requests.Lock();
    ListItem.AddToList(&requests, 0, this);
    OnList = 1;
    requests.Unlock();
  }
  table_->ResetGetSubnode();
}

bool hoz_Sample::attach(hoz::StatBEItem& element, hoz::StatRef& reference) {
  try {
    element.SetSubnode(reference);
    return true;
  } catch (...) {
    return false;
  }
}

hoz::StatRef* hoz_Sample::addSubnode() {
  hoz::StatRef* reference = allocate<hoz::StatRef>();
  if (reference == nullptr) return nullptr;
  reference->requestItem.AddToList(SubnodeList, 0, reference);
  reference->SampleType = sampleType_;
  reference->DataType = dataType_;
  return reference;
}

void hoz_Sample::setOriginNode() {
  OriginNode = nullptr;
  forEachFilter(*table_, "ORIGINNODE", [this](const FLT1_FILTERINFO& filter) {
    OriginNode = nullptr;
    if (filter.oper != AVO_OPER_EQ || filter.value == nullptr) return;
    // Unpadded: the framework's value is blank-padded, the element's
    // subnode name is not.
    ::AVO_CopyUnpad(originNode_, filter.value, kMaxOriginNode);
    OriginNode = originNode_;
  });
}

void hoz_Sample::setFlowName() {
  releaseFlowName();
  forEachFilter(*table_, "BUSFLOW", [this](const FLT1_FILTERINFO& filter) {
    releaseFlowName();
    if (filter.oper != AVO_OPER_EQ || filter.value == nullptr) return;
    char area[kMaxFlowName + 1];
    ::AVO_CopyUnpad(area, filter.value, kMaxFlowName);
    const size_t length = std::strlen(area);
    FlowName = static_cast<char*>(allocationAllowed() ? std::malloc(length + 1) : nullptr);
    if (FlowName) std::memcpy(FlowName, area, length + 1);
  });
}

int hoz_Sample::getSubnodeData() {
  int result = 0;
  if (SubnodeList == nullptr) return 0;
  SubnodeList->Lock();
  try {
    for (hoz::StatRef* reference = firstReference(*SubnodeList); reference;
         reference = nextReference(reference))
      if (reference->GetData()) result = 1;
  } catch (...) {
    HOZ_NOTE("TakeSample Thread failed");
  }
  SubnodeList->Unlock();
  return result;
}

void hoz_Sample::clearReferences() {
  hoz::StatBEList* model = hoz::TheStatBEList();
  while (hoz::StatRef* reference = firstReference(*SubnodeList)) {
    if (model) model->ClearSubnode(*reference);
    reference->requestItem.RemoveFromList();
    delete reference;
  }
}

void hoz_Sample::resetSubnodes() {
  if (OnList == 1) {
    hoz::LockedList& requests = Reports().RequestList();
    requests.Lock();
    ListItem.RemoveFromList();
    OnList = 0;
    requests.Unlock();
  }
  if (SubnodeList) {
    SubnodeList->Lock();
    bool cleared = true;
    try {
      clearReferences();
    } catch (...) {
      HOZ_NOTE("TakeSample Destructor Thread failed");
      cleared = false;
    }
    SubnodeList->Unlock();
    if (cleared) {
      delete SubnodeList;
      SubnodeList = nullptr;
    }
  }
  subnodeCount_ = -1;
}

void hoz_Sample::attachNewElement(hoz::StatBEItem& element) {
  if (SubnodeList == nullptr) return;
  SubnodeList->Lock();
  if (subnodeCount_ <= 0) {
    if (OriginNode == nullptr || element.MatchSubnode(OriginNode)) bindNewElement(element);
  } else {
    for (const char* name = table_->GetSubnode(); name[0] != '\0'; name = table_->GetSubnode()) {
      HOZ_NOTE("found subnode %s\n", name);
      if (element.MatchSubnode(name)) {
        bindNewElement(element);
        break;
      }
    }
    table_->ResetGetSubnode();
  }
  SubnodeList->Unlock();
}

void hoz_Sample::bindNewElement(hoz::StatBEItem& element) {
  hoz::StatRef* reference = addSubnode();
  if (reference == nullptr) {
    HOZ_NOTE("Failed to allocate StatRef");
    return;
  }
  element.Lock();
  reference->elementItem.AddToList(&element.sampleList, 0, reference);
  element.Unlock();
}

void hoz_Sample::Print() {
  HOZ_NOTE("this = %p", static_cast<void*>(this));
  HOZ_NOTE("OnList = %d", OnList);
  HOZ_NOTE("DataType = %d", dataType_);
  HOZ_NOTE("SampleType = %d", sampleType_);
  if (SubnodeList == nullptr) return;
  SubnodeList->Lock();
  for (hoz::StatRef* reference = firstReference(*SubnodeList); reference;
       reference = nextReference(reference))
    HOZ_NOTE("StatRef = %p", static_cast<void*>(reference));
  SubnodeList->Unlock();
}

void setSubnode(hoz::StatBEItem* element) {
  if (element == nullptr) return;
  ReportAgent& agent = Reports();
  if (!agent.LumetraInitialized()) {
    HOZ_NOTE("Lumetra not initialized");
  } else if (element->IsClient()) {
    if (hoz::StatRef* watch = allocate<hoz::StatRef>()) {
      hoz::LockedList& watches = agent.LumetraList();
      watches.Lock();
      watch->requestItem.AddToList(&watches, 0, watch);
      watch->SampleType = hoz::kSampleEteWatch;
      watch->DataType = 2;
      element->Lock();
      watch->elementItem.AddToList(&element->sampleList, 0, watch);
      element->Unlock();
      watches.Unlock();
    }
  }
  hoz::LockedList& requests = agent.RequestList();
  requests.Lock();
  for (auto* request = static_cast<hoz_Sample*>(requests.FirstObject()); request;
       request = static_cast<hoz_Sample*>(request->ListItem.NextObject()))
    request->attachNewElement(*element);
  requests.Unlock();
}

}  // namespace juqtables
