/*
 * Holds one event's cached record, origin and workflow for as long as a list needs them. The
 * counting constructor and the destructor form a pair, while a view copy borrows the pointers and
 * gives nothing back.
 */
#include "inflight/inflight_event.h"

#include <new>

#include "agent/model_note.h"
#include "hozbase/record_trace.h"
#include "hozmodel/deferred_release.h"
#include "inflight/tags.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

HOZINFLIGHT::HOZINFLIGHT(CacheItem* workflow, CacheItem* event, ExtraInflight* origin)
    : extra(origin),
      eventItem(event),
      workflowItem(workflow),
      counted(1),
      hop(event ? TagLastNumber(InflightRecord(event).Tag()) : 0) {
  IncrementUsers(&eventItem);
  IncrementUsers(&extra);
  if (workflowItem) IncrementUsers(&workflowItem);
}

// The unused int only tells this constructor from the deleted copy. The list link is not copied,
// so the view starts on no list.
HOZINFLIGHT::HOZINFLIGHT(const HOZINFLIGHT& other, int)
    : extra(other.extra),
      eventItem(other.eventItem),
      hidden(other.hidden),
      workflowItem(other.workflowItem),
      counted(0),
      hop(other.hop) {}

HOZINFLIGHT* HOZINFLIGHT::ViewCopy(const HOZINFLIGHT& other) {
  return new (std::nothrow) HOZINFLIGHT(other, 0);
}

HOZINFLIGHT::~HOZINFLIGHT() {
  // Without this test a view copy would give back counts that the original event still relies on.
  if (counted) {
    ReleaseAfterUnlock(eventItem);
    ReleaseAfterUnlock(extra);
    ReleaseAfterUnlock(workflowItem);
  }
  if (item.List()) item.RemoveFromList();
}

void HOZINFLIGHT::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  if (extra) extra->Print();
  if (eventItem && eventItem->data && eventItem->length >= kInflightBytes)
    TraceInflight(eventItem->data);
  if (eventItem) eventItem->Print();
}

}  // namespace hoz
