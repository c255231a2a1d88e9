// In-flight records gathered at the catcher: texts from other agents read
// from their XML form, and each record placed with the client process that
// sent the message, as if that client's own exit had reported it.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "agent/model_note.h"
#include "exchange/inflight_xml.h"
#include "hozbase/record_types.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "inflight/copied_item.h"
#include "inflight/extra_inflight.h"
#include "inflight/inflight_entry.h"
#include "inflight/inflight_record.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

StatBEItem* nextElement(StatBEItem* element) {
  return static_cast<StatBEItem*>(element->listItem.NextObject());
}

AnchorRef* refOf(GenericItem* item) { return static_cast<AnchorRef*>(item->Object()); }

}  // namespace

int StatBEList::InflightReceive(CacheItem* workflow, CacheItem* event, ExtraInflight* extra) {
  const InflightRecord record(event);
  const MessageIdentity identity = IdentityOf(record);
  const std::string client = record.Client();
  const TimeValue initTime = record.InitTime();
  if (client.empty() || initTime.seconds == 0) {
    for (;;) {
      const uint64_t activations = clientActivations();
      bool offered = false;
      // Elements are never removed, so the walk goes on without the list lock.
      for (StatBEItem* e = First(); e; e = nextElement(e)) {
        if (!e->IsClient()) continue;
        ElementLock lock(*e);
        for (GenericItem* i = e->anchorList.Head(); i; i = i->Next()) {
          offered = offered || refOf(i)->Anchor() != nullptr;
          if (AnchorRefFanOut(*refOf(i), workflow, event, extra, identity, kSampleInflight, 0) == 1)
            return 1;
        }
      }
      // With no client process running here the next one to become active
      // takes it; one that became active during the walk is offered it.
      if (offered || awaitAnyClient(workflow, event, extra, activations)) return 1;
    }
  }
  StatBEItem* element = FindSubnode(client.c_str());
  if (!element) {
    HOZ_NOTE("Client subnode not found");
    if (awaitClient(workflow, event, extra, client.c_str())) return 1;
    element = FindSubnode(client.c_str());
    if (!element) return 1;
  }
  ElementLock lock(*element);
  for (GenericItem* i = element->anchorList.Head(); i; i = i->Next()) {
    AnchorRef& ref = *refOf(i);
    if (CompareTime(LoadProcInfo(ref.service.Process).InitTime, initTime) != 0) continue;
    AnchorRefFanOut(ref, workflow, event, extra, identity, kSampleInflight, 0);
    return 1;
  }
  // The client's registration here may not have made its process active
  // yet: the process's reference takes the record when it does.
  awaitClient(workflow, event, extra);
  return 1;
}

void XMLInflightReceive(const char* text, size_t length) {
  StatBEList* list = TheStatBEList();
  if (!list) {
    HOZ_NOTE("No element list, in-flight text dropped");
    return;
  }
  auto* extra = new (std::nothrow) ExtraInflight;
  if (!extra) {
    HOZ_ERROR_NOTE("Failed to allocate ExtraInflight");
    return;
  }
  BeginAddUsers(&extra);
  std::vector<unsigned char> record;
  std::vector<unsigned char> workflow;
  try {
    record.resize(kInflightRecordBytes);
  } catch (const std::bad_alloc&) {
    HOZ_ERROR_NOTE("Failed to allocate PYLINFLIGHT");
    EndAddUsers(&extra);
    return;
  }
  if (!XML2Inflight(text, length, record, *extra, workflow)) {
    HOZ_ERROR_NOTE("Failed to parse XML data");
    EndAddUsers(&extra);
    return;
  }
  CacheItem* event = CopiedItem(record.data(), kInflightRecordBytes, kRecordInflight,
                                "Failed to allocate CacheItem", "Failed to allocate PYLINFLIGHT");
  if (event) {
    if (workflow.empty()) {
      list->InflightReceive(nullptr, event, extra);
    } else if (CacheItem* flow =
                   CopiedItem(workflow.data(), static_cast<uint32_t>(workflow.size()),
                              kRecordWorkflow, "Failed to allocate Workflow CacheItem",
                              "Failed to allocate Workflow CacheItem")) {
      list->InflightReceive(flow, event, extra);
      EndAddUsers(&flow);
    }
    EndAddUsers(&event);
  }
  EndAddUsers(&extra);
}

}  // namespace hoz
