#include "performance/pending_requests.h"

#include "hozbase/text_fields.h"
#include "hozbase/trace_note.h"
#include "hozmodel/deferred_release.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

PerfRecord recordOf(const CacheItem* item) { return PerfRecord(item->data, item->length); }

int compareTheme(const CacheItem* item, const unsigned char* theme) {
  return CompareThemeId(recordOf(item).ThemeId(), theme);
}

}  // namespace

void PerfPendingList::Clear() {
  while (CacheItem* at = First()) remove(at);
}

void PerfPendingList::remove(CacheItem* request) {
  request->item.RemoveFromList();
  ReleaseAfterUnlock(request);
}

void PerfPendingList::Age(TimeValue now) {
  HOZ_NOTE("Removing old data on list");
  const uint64_t limit = 2ull * LongestServiceSeconds;
  for (CacheItem* at = First(); at;) {
    CacheItem* next = Next(at);
    const uint32_t age = static_cast<uint32_t>(DiffSeconds(now, recordOf(at).FirstTimeStamp()));
    if (age > limit) remove(at);
    at = next;
  }
}

void PerfPendingList::Insert(CacheItem* request) {
  const unsigned char* theme = recordOf(request).ThemeId();
  CacheItem* at = First();
  while (at && compareTheme(at, theme) < 0) at = Next(at);
  while (at && compareTheme(at, theme) == 0) at = Next(at);
  IncrementUsers(&request);
  if (at) {
    HOZ_NOTE("Inserting request in list");
    request->item.AddToList(&at->item, 1, request);
  } else {
    HOZ_NOTE("Appending request on list");
    request->item.AddToList(&list, 1, request);
  }
  if (list.Count() > kMaxPendingRequests) removeOldest(request);
}

void PerfPendingList::removeOldest(CacheItem* arriving) {
  HOZ_NOTE("Removing oldest on list");
  CacheItem* oldest = First();
  TimeValue oldestTime = recordOf(oldest).FirstTimeStamp();
  for (CacheItem* at = Next(oldest); at; at = Next(at)) {
    const TimeValue stamp = recordOf(at).FirstTimeStamp();
    HOZ_NOTE("Time to compare = %s", TimeStamp(stamp).c_str());
    HOZ_NOTE("Oldest so far   = %s", TimeStamp(oldestTime).c_str());
    if (CompareTime(stamp, oldestTime) < 0) {
      oldest = at;
      oldestTime = stamp;
    }
  }
  if (oldest != arriving) {
    remove(oldest);
    return;
  }
  // The arriving record's adding window is open on this thread and holds
  // its mutex: give back the count taken above without locking again.
  oldest->item.RemoveFromList();
  --oldest->users;
}

PerfMatch PerfPendingList::Correlate(const PerfRecord& answer) {
  HOZ_NOTE("Correlating response with request");
  PerfMatch match;
  CacheItem* at = First();
  while (at && compareTheme(at, answer.ThemeId()) < 0) at = Next(at);
  if (!at || compareTheme(at, answer.ThemeId()) != 0) {
    HOZ_NOTE("Matching request not found");
    return match;
  }
  const TimeValue sent = recordOf(at).TimeStamp();
  if (CompareTime(sent, answer.TimeStamp()) <= 0) {
    HOZ_NOTE("Matching request found");
    match.serviceTime = SubtractTime(answer.TimeStamp(), sent);
    match.matched = 1;
  } else {
    HOZ_NOTE("Matching request has bad date/time");
  }
  CacheItem* next = Next(at);
  if (next && compareTheme(next, answer.ThemeId()) == 0) {
    HOZ_NOTE("Removing request from list");
    remove(at);
  }
  return match;
}

void PerfPendingList::NoteServiceTime(TimeValue serviceTime) {
  const uint64_t wanted = static_cast<uint64_t>(serviceTime.seconds) + 1;
  if (LongestServiceSeconds < wanted)
    LongestServiceSeconds = wanted > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted);
}

}  // namespace hoz
