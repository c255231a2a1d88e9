#include "performance/pending_requests.h"

#include <vector>

#include "hozbase/trace_note.h"
#include "hozmodel/deferred_release.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

void PerfPendingList::Clear() {
  while (CacheItem* at = First()) {
    at->item.RemoveFromList();
    ReleaseAfterUnlock(at);
  }
  index.Clear();
}

void PerfPendingList::remove(const PendingRequestIndex::Entry& request) {
  CacheItem* item = request.item;
  index.Remove(request);
  item->item.RemoveFromList();
  ReleaseAfterUnlock(item);
}

void PerfPendingList::Age(TimeValue now) {
  HOZ_NOTE("Removing old data on list");
  // Kept for the thread's next look: most looks find one or two.
  thread_local std::vector<PendingRequestIndex::Entry> old;
  index.OlderThan(now, 2ull * LongestServiceSeconds, old);
  for (const PendingRequestIndex::Entry& request : old) remove(request);
}

void PerfPendingList::Insert(CacheItem* request) {
  const PerfRecord record(request->data, request->length);
  CacheItem* before = index.FirstAfter(record.ThemeId());
  IncrementUsers(&request);
  if (before) {
    HOZ_NOTE("Inserting request in list");
    request->item.AddToList(&before->item, 1, request);
  } else {
    HOZ_NOTE("Appending request on list");
    request->item.AddToList(&list, 1, request);
  }
  index.Add(request, record);
  if (list.Count() > kMaxPendingRequests) removeOldest(request);
}

void PerfPendingList::removeOldest(CacheItem* arriving) {
  HOZ_NOTE("Removing oldest on list");
  const PendingRequestIndex::Entry* oldest = index.Earliest();
  HOZ_NOTE("Time to compare = %s", TimeStamp(oldest->first).c_str());
  HOZ_NOTE("Oldest so far   = %s", TimeStamp(oldest->first).c_str());
  if (oldest->item != arriving) {
    remove(*oldest);
    return;
  }
  // The arriving record's adding window is open on this thread and holds
  // its mutex: give back the count taken above without locking again.
  index.Remove(*oldest);
  arriving->item.RemoveFromList();
  --arriving->users;
}

PerfMatch PerfPendingList::Correlate(const PerfRecord& answer) {
  HOZ_NOTE("Correlating response with request");
  PerfMatch match;
  const PendingRequestIndex::Entry* at = index.FirstWith(answer.ThemeId());
  if (!at) {
    HOZ_NOTE("Matching request not found");
    return match;
  }
  if (CompareTime(at->last, answer.TimeStamp()) <= 0) {
    HOZ_NOTE("Matching request found");
    match.serviceTime = SubtractTime(answer.TimeStamp(), at->last);
    match.matched = 1;
  } else {
    HOZ_NOTE("Matching request has bad date/time");
  }
  const PendingRequestIndex::Entry* next = index.Next(*at);
  if (next && next->theme == at->theme) {
    HOZ_NOTE("Removing request from list");
    remove(*at);
  }
  return match;
}

void PerfPendingList::NoteServiceTime(TimeValue serviceTime) {
  const uint64_t wanted = static_cast<uint64_t>(serviceTime.seconds) + 1;
  if (LongestServiceSeconds < wanted)
    LongestServiceSeconds = wanted > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted);
}

}  // namespace hoz
