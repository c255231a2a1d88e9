/*
 * Builds the tree kept for one message in flight. IdentityOf turns a record into the theme and tag
 * that name its message; InflightDataItem::UpdateWorkflowData takes a branch name from that tag,
 * LocateBranch finds or makes that branch level by level, and the branch keeps its first workflow
 * and sorts the event in. Branches and events unlink themselves when deleted, so the loops that
 * delete the first object until none is left come to an end. Nothing here locks: the caller holds
 * the element lock.
 */
#include "inflight/inflight_entry.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "agent/model_note.h"
#include "hozbase/hozrc.h"
#include "hozbase/record_trace.h"
#include "hozmodel/deferred_release.h"
#include "inflight/detail_item.h"
#include "inflight/frozen_entry.h"
#include "inflight/inflight_list.h"
#include "rows/allocation_report.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

void traceWorkflow(const CacheItem* workflow) {
  if (workflow && workflow->data) TraceWorkflow(workflow->data, workflow->length);
}

void printList(const GenericList& list) {
  HOZ_NOTE("List = %s", list.Name() ? list.Name() : "");
  HOZ_NOTE("NumItems = %d", list.Count());
}

}  // namespace

// The identity starts zero-filled, so copying at most 132 characters into the 133-byte Tag leaves
// it terminated.
MessageIdentity IdentityOf(const InflightRecord& record) {
  MessageIdentity identity;
  std::memcpy(identity.ThemeId, record.ThemeId(), kThemeIdBytes);
  // A plain bounded copy: every event of the record takes this road.
  const std::string tag = record.Tag();
  const size_t length = std::min(strnlen(tag.c_str(), tag.size()), sizeof identity.Tag - 1);
  std::memcpy(identity.Tag, tag.data(), length);
  // Called for its effect on the buffer, not for the number, which is dropped: later readers of
  // this identity then see the tag in its settled form.
  TagFirstNumber(identity.Tag, sizeof identity.Tag);
  return identity;
}

InflightBranch::InflightBranch(std::string_view name) {
  // Made for every message's branches: a bounded copy, not a format.
  name = name.substr(0, name.find('\0'));
  // Branch is zero-filled, so stopping one short of its size keeps the terminator.
  name.copy(Branch, std::min(name.size(), sizeof Branch - 1));
  events.SetContainer(this, "Inflight List");
  subTree.SetContainer(this, "SubTree List");
}

// Deleting a sub-branch does the same to everything below it. The workflow count taken in
// UpdateWorkflowData is given back here, and the branch then leaves its parent's list.
InflightBranch::~InflightBranch() {
  while (auto* event = FirstEvent()) delete event;
  while (auto* sub = FirstSub()) delete sub;
  ReleaseAfterUnlock(workflowItem);
  if (item.List()) item.RemoveFromList();
}

// Takes a user count on the workflow it keeps; a later workflow for the same branch is ignored and
// gets no count.
void InflightBranch::UpdateWorkflowData(CacheItem* workflow) {
  if (workflowItem || !workflow) return;
  workflowItem = workflow;
  IncrementUsers(&workflowItem);
  traceWorkflow(workflowItem);
}

// Keeps the events sorted by hop, then index, with one event for each pair. With (1,2) and (3,0)
// on the list, a new (1,5) passes the first, since 5 is not below 2, and goes in before the second
// because 1 < 3.
void InflightBranch::UpdateInflightData(CacheItem* workflow, CacheItem* event,
                                        ExtraInflight* extra) {
  // The index must be rewritten before it is read for sorting below: at 0, no event of the same
  // hop can sort before this one. The bytes are shared, so other holders of the record see the 0
  // too.
  if (InflightRecord(event).EventType() == kCloseTheme) {
    HOZ_NOTE("Close Theme Event received, adjusting index");
    SetInflightIndex(event, 0);
  }
  auto* made = new (std::nothrow) HOZINFLIGHT(workflow, event, extra);
  if (!made) {
    ReportAllocationFailure(__LINE__, "InflightBranch::UpdateInflightData");
    return;
  }
  if (events.Count() == 0) {
    HOZ_NOTE("Adding first on list");
    made->item.AddToList(&events, 1, made);
    return;
  }
  const uint32_t hop = made->Hop();
  const uint32_t index = made->Record().Index();
  for (auto* at = FirstEvent(); at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject())) {
    const uint32_t atHop = at->Hop();
    const uint32_t atIndex = at->Record().Index();
    if (hop < atHop) {
      HOZ_NOTE("Inserted into list based on tag");
    } else if (hop == atHop && index < atIndex) {
      HOZ_NOTE("Inserted into list based on index");
    } else if (hop == atHop && index == atIndex) {
      HOZ_NOTE("Replacing item on list");
      // The old event marks the position, so the new one is linked before it and only then is the
      // old one deleted.
      made->item.AddToList(&at->item, 1, made);
      delete at;
    } else {
      continue;
    }
    // After a replacement the new event is already linked and at is deleted; this test keeps at
    // from being used again.
    if (!made->item.List()) made->item.AddToList(&at->item, 1, made);
    auto* following = static_cast<HOZINFLIGHT*>(made->item.NextObject());
    // An event may not show a later receive time than the one after it: 12 in front of 10 becomes
    // 10. The origin is shared, so the change shows wherever it is held.
    if (following && CompareTime(made->extra->Received, following->extra->Received) > 0) {
      HOZ_NOTE("Inflight receive time adjusted.");
      made->extra->Received = following->extra->Received;
    }
    return;
  }
  HOZ_NOTE("Adding at end of list");
  made->item.AddToList(&events, 1, made);
}

void InflightBranch::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("Branch = %s", Branch);
  printList(subTree);
  for (auto* sub = FirstSub(); sub; sub = static_cast<InflightBranch*>(sub->item.NextObject()))
    sub->Print();
  printList(events);
  for (auto* at = FirstEvent(); at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
    at->Print();
}

// ThemeId and Number form the key under which the list indexes this entry, so neither may change
// while it is linked.
InflightDataItem::InflightDataItem(uint32_t retain, const MessageIdentity& id)
    : identity(id), retainInterval(retain), lastUpdate(CurrentTime()) {
  Number = TagFirstNumber(identity.Tag, sizeof identity.Tag);
  branches.SetContainer(this, "Inflight Branch List");
  details.SetContainer(this, "Inflight Detail List");
}

// The entry comes back unlinked; the caller puts it on the list and into the index.
InflightDataItem* InflightDataItem::Make(uint32_t retainInterval, CacheItem* workflow,
                                         CacheItem* event, ExtraInflight* extra,
                                         const MessageIdentity& identity) {
  auto* made = new (std::nothrow) InflightDataItem(retainInterval, identity);
  if (made) made->UpdateWorkflowData(workflow, event, extra, identity);
  return made;
}

InflightDataItem::~InflightDataItem() {
  while (auto* branch = FirstBranch()) delete branch;
  // UnlinkEntry must still run inside this body, as it finds the index slot through the entry's
  // ThemeId and Number.
  DropFrozen(*this);
  ClearDetails();
  if (item.List()) UnlinkEntry(*this);
}

void InflightDataItem::ClearDetails() {
  while (auto* row = static_cast<InflightDetailItem*>(details.FirstObject())) delete row;
}

// Matches one level of the name at a time: a branch equal to the prefix is the answer if it is the
// whole name, otherwise the search goes on in its sub-branches one level deeper. Missing levels
// are made on the way and stay even if a deeper one fails. A prefix must fit in Branch uncut, or
// the new branch would not match it.
InflightBranch* InflightDataItem::LocateBranch(GenericList& list, InflightBranch* first,
                                               std::string_view name, int level) {
  const std::string_view prefix = LevelPrefix(name, level);
  for (InflightBranch* at = first; at; at = static_cast<InflightBranch*>(at->item.NextObject())) {
    if (prefix == at->Branch) {
      if (name != at->Branch) return LocateBranch(at->subTree, at->FirstSub(), name, level + 1);
      return at;
    }
    // Siblings are ordered by their last number: with 1 and 4 present, a new 2 passes 1 and is put
    // before 4.
    if (TagLastNumber(at->Branch) > TagLastNumber(prefix)) {
      auto* made = new (std::nothrow) InflightBranch(prefix);
      if (!made) {
        ReportAllocationFailure(__LINE__, "InflightDataItem::LocateBranch");
        return nullptr;
      }
      HOZ_NOTE("Adding Branch %.*s before %s", static_cast<int>(prefix.size()), prefix.data(),
               at->Branch);
      made->item.AddToList(&at->item, 1, made);
      // Starting again at the new branch matches the prefix at once, so the same code returns it
      // or descends.
      return LocateBranch(list, made, name, level);
    }
  }
  auto* made = new (std::nothrow) InflightBranch(prefix);
  if (!made) {
    ReportAllocationFailure(__LINE__, "InflightDataItem::LocateBranch");
    return nullptr;
  }
  HOZ_NOTE("Adding Branch %.*s at end of list", static_cast<int>(prefix.size()), prefix.data());
  made->item.AddToList(&list, 1, made);
  return LocateBranch(list, made, name, level);
}

void InflightDataItem::UpdateWorkflowData(CacheItem* workflow, CacheItem* event,
                                          ExtraInflight* extra, const MessageIdentity& id) {
  // A view into the identity's tag, which outlives the look.
  const std::string_view name = BranchName(id.Tag);
  HOZ_NOTE("Searching for Branch %.*s", static_cast<int>(name.size()), name.data());
  InflightBranch* branch = LocateBranch(branches, FirstBranch(), name, 0);
  if (!branch) return;
  // Workflow and event count separately, so a record that brings both raises Updates by 2.
  if (workflow) {
    branch->UpdateWorkflowData(workflow);
    ++Updates;
    lastUpdate = CurrentTime();
  }
  if (event) {
    branch->UpdateInflightData(workflow, event, extra);
    ++Updates;
    lastUpdate = CurrentTime();
  }
}

void InflightDataItem::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("Valid = %d", Valid);
  HOZ_NOTE("Complete = %d", Complete);
  HOZ_NOTE("Number = %d", static_cast<int>(Number));
  printList(branches);
  for (auto* at = FirstBranch(); at; at = static_cast<InflightBranch*>(at->item.NextObject()))
    at->Print();
}

}  // namespace hoz
