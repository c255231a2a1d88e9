// In-flight and workflow records of a local process into the model: a
// client's own records go to its reference's lists, every other process's
// to the catcher through the bound sender.
#include <cstring>
#include <new>
#include <utility>

#include "agent/model_note.h"
#include "hozbase/hozrc.h"
#include "hozbase/record_types.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "inflight/copied_item.h"
#include "inflight/inflight_list.h"
#include "rows/allocation_report.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// A function-local static is built at first use, so binding works even during another file's
// static initialisation.
InflightSender& sender() {
  static InflightSender bound;
  return bound;
}

// The caller keeps its own user counts during the call and gives them back afterwards, whether the
// record was sent or dropped.
void send(AnchorRef& ref, CacheItem* workflow, CacheItem* event, ExtraInflight* extra) {
  if (sender()) {
    sender()(ref, workflow, event, extra);
    return;
  }
  HOZ_NOTE("No in-flight exchange bound, record dropped");
}

bool isClient(const AnchorRef& ref) { return ref.service.ElementType == kElementClient; }

}  // namespace

// Returns an item that already carries the caller's user count, to be given back with EndAddUsers.
// If the memory cannot be reserved, the item is deleted directly, as no user has been counted yet.
CacheItem* NewItem(uint32_t length, uint32_t dataType, const char* itemNote, const char* memoryNote,
                   bool derivedUnderElementLock) {
  CacheItem* item = derivedUnderElementLock ? MakeModelItem() : new (std::nothrow) CacheItem;
  if (!item) {
    HOZ_ERROR_NOTE("%s", itemNote);
    return nullptr;
  }
  if (!item->Reserve(length)) {
    HOZ_ERROR_NOTE("%s", memoryNote);
    delete item;
    return nullptr;
  }
  item->length = length;
  item->dataType = dataType;
  BeginAddUsers(&item);
  return item;
}

CacheItem* CopiedItem(const unsigned char* bytes, uint32_t length, uint32_t dataType,
                      const char* itemNote, const char* memoryNote) {
  CacheItem* item = NewItem(length, dataType, itemNote, memoryNote);
  if (item && length) std::memcpy(item->data, bytes, length);
  return item;
}

void SetInflightSender(InflightSender bound) { sender() = std::move(bound); }

// Offers the record to each report request's list of this kind, then to the reference's own list.
// The caller must hold the element lock. The result is 1 if at least one list placed the record in
// an entry.
int AnchorRefFanOut(AnchorRef& ref, CacheItem* workflow, CacheItem* event, ExtraInflight* extra,
                    const MessageIdentity& identity, int kind, int last) {
  int placed = 0;
  for (GenericItem* at = ref.dataItems.Head(); at; at = at->Next()) {
    auto* data = static_cast<DataItem*>(at->Object());
    if (data->DataType == 0 || data->SampleType != kind || !data->pData) continue;
    // The |= form still calls the update when placed is already 1; a short-circuiting || would
    // leave later lists without the record.
    placed |= UpdateWorkflowData(*static_cast<InflightDataList*>(data->pData), workflow, event,
                                 extra, identity, 1, last);
  }
  // The reference's own lists pass request flag 0, so they are trimmed to their limit, unlike the
  // request lists above.
  if (kind == kSampleInflight)
    placed |= UpdateWorkflowData(ref.inflightList, workflow, event, extra, identity, 0, last);
  else if (kind == kSampleEteComponents)
    placed |= UpdateWorkflowData(ref.eteList, workflow, event, extra, identity, 0, last);
  return placed;
}

// Once the record passes the first check the result is 1, whether or not a list placed it.
int AnchorRefUpdateInflightData(AnchorRef& ref, CacheItem* item) {
  StatBEItem* element = ref.Owner();
  if (!element || !item || !item->data || item->length < kInflightRecordBytes) return 0;
  const InflightRecord record(item);
  auto* extra = new (std::nothrow) ExtraInflight(ref.service, record.TimeStamp());
  if (!extra) {
    ReportAllocationFailure(__LINE__, "AnchorRef::UpdateInflightData");
    return 1;
  }
  // This count keeps the origin alive while lists take and drop theirs; it is given back only
  // after the element is unlocked.
  BeginAddUsers(&extra);
  if (isClient(ref)) {
    element->Lock();
    AnchorRefFanOut(ref, nullptr, item, extra, IdentityOf(record), kSampleInflight, 0);
    element->Unlock();
  } else {
    send(ref, nullptr, item, extra);
  }
  EndAddUsers(&extra);
  return 1;
}

// The item holds an in-flight record followed by the workflow's bytes, and each part gets its own
// copy. An item 200 bytes longer than kInflightRecordBytes gives a 200-byte workflow. The result
// is the fan-out's for a client and 0 for a record handed to the sender.
int AnchorRefUpdateWorkflowData(AnchorRef& ref, CacheItem* item) {
  StatBEItem* element = ref.Owner();
  if (!element || !item || !item->data || item->length < kInflightRecordBytes) return 0;
  CacheItem* workflow = CopiedItem(
      item->data + kInflightRecordBytes, item->length - kInflightRecordBytes, kRecordWorkflow,
      "Failed to allocate CacheItem for workflow", "Failed to allocate memory for workflow");
  if (!workflow) return 0;
  CacheItem* event = CopiedItem(item->data, kInflightRecordBytes, kRecordWorkflow,
                                "Failed to allocate CacheItem for Inflight",
                                "Failed to allocate memory for Inflight");
  int result = 0;
  if (event) {
    auto* extra = new (std::nothrow) ExtraInflight(ref.service, InflightRecord(event).TimeStamp());
    if (extra) {
      BeginAddUsers(&extra);
      if (isClient(ref)) {
        element->Lock();
        result = AnchorRefFanOut(ref, workflow, event, extra, IdentityOf(InflightRecord(event)),
                                 kSampleInflight, 0);
        element->Unlock();
      } else {
        send(ref, workflow, event, extra);
      }
      EndAddUsers(&extra);
    } else {
      HOZ_ERROR_NOTE("Failed to allocate ExtraInflight");
    }
    // The lists that kept the event or workflow hold their own counts by now, so only this
    // function's are given back.
    EndAddUsers(&event);
  }
  EndAddUsers(&workflow);
  return result;
}

}  // namespace hoz
