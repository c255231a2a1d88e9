#include "performance/pending_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "performance/tests/perf_records.h"
#include "rows/tests/model_records.h"

namespace hoz {
namespace {

using testing::HeldItem;
using testing::PerfBytes;
using testing::PerfSample;

PerfSample request(unsigned char theme, uint32_t seconds, uint32_t millis = 0) {
  PerfSample s;
  s.theme = theme;
  s.msgKind = 1;
  s.seconds = seconds;
  s.millis = millis;
  return s;
}

PerfSample response(unsigned char theme, uint32_t seconds, uint32_t millis = 0) {
  PerfSample s = request(theme, seconds, millis);
  s.msgKind = 2;
  return s;
}

PerfMatch correlate(PerfPendingList& list, const PerfSample& answer) {
  const std::vector<unsigned char> bytes = PerfBytes(answer);
  return list.Correlate(PerfRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

std::vector<uint32_t> stamps(const PerfPendingList& list) {
  std::vector<uint32_t> out;
  for (CacheItem* at = list.First(); at; at = PerfPendingList::Next(at))
    out.push_back(PerfRecord(at->data, at->length).TimeStamp().seconds);
  return out;
}

// The element's members the list works on.
struct Element {
  Element() { requests.SetContainer(this, "Performance list"); }
  ~Element() { view.Clear(); }
  GenericList requests;
  PendingRequestIndex index;
  uint32_t longest = 0;
  PerfPendingList view{requests, index, longest};
};

void insert(PerfPendingList& list, const PerfSample& sample) {
  HeldItem item(PerfBytes(sample), 3);
  list.Insert(item.get());
}

TEST(PendingRequests, KeepsThemeOrderWithEqualIdsOldestFirst) {
  Element element;
  PerfPendingList& list = element.view;
  insert(list, request(5, 10));
  insert(list, request(2, 11));
  insert(list, request(5, 12));
  insert(list, request(9, 13));
  insert(list, request(2, 14));
  EXPECT_EQ(stamps(list), (std::vector<uint32_t>{11, 14, 10, 12, 13}));
}

TEST(PendingRequests, TheOlderOfTwoIsMatchedAndRemovedTheNewerStays) {
  Element element;
  PerfPendingList& list = element.view;
  insert(list, request(5, 10));
  insert(list, request(5, 20));
  PerfMatch first = correlate(list, response(5, 25, 500));
  EXPECT_EQ(first.matched, 1);
  EXPECT_EQ(first.serviceTime.seconds, 15u);
  EXPECT_EQ(first.serviceTime.millis, 500u);
  EXPECT_EQ(stamps(list), std::vector<uint32_t>{20});
  PerfMatch second = correlate(list, response(5, 26));
  EXPECT_EQ(second.serviceTime.seconds, 6u);
  PerfMatch third = correlate(list, response(5, 27));
  EXPECT_EQ(third.serviceTime.seconds, 7u);  // still there for later answers
  EXPECT_EQ(list.Count(), 1);
}

TEST(PendingRequests, NoMatchOrALaterRequestGivesNoServiceTime) {
  Element element;
  PerfPendingList& list = element.view;
  insert(list, request(5, 30));
  EXPECT_EQ(correlate(list, response(4, 40)).matched, 0);
  EXPECT_EQ(correlate(list, response(6, 40)).matched, 0);
  const PerfMatch early = correlate(list, response(5, 29));
  EXPECT_EQ(early.matched, 0);
  EXPECT_EQ(early.serviceTime.seconds, 0u);
}

TEST(PendingRequests, TheThousandAndFirstEvictsTheEarliest) {
  Element element;
  PerfPendingList& list = element.view;
  for (int i = 0; i < kMaxPendingRequests; ++i)
    insert(list, request(static_cast<unsigned char>(i % 200), 5000 + static_cast<uint32_t>(i)));
  insert(list, request(250, 100));  // the earliest stamp, yet the newest
  insert(list, request(7, 6000));
  EXPECT_EQ(list.Count(), kMaxPendingRequests);
  const std::vector<uint32_t> kept = stamps(list);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), 100u), 0);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), 5000u), 0);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), 5001u), 1);
}

TEST(PendingRequests, AgeingRemovesWhatIsOlderThanTwiceTheLongestServiceTime) {
  Element element;
  PerfPendingList& list = element.view;
  list.NoteServiceTime(TimeValue{4, 900});
  EXPECT_EQ(list.LongestServiceSeconds, 5u);
  list.NoteServiceTime(TimeValue{2, 0});
  EXPECT_EQ(list.LongestServiceSeconds, 5u);
  insert(list, request(1, 100));
  insert(list, request(2, 95));
  insert(list, request(3, 89));
  insert(list, request(4, 200));  // stamped in the future: old as well
  list.Age(TimeValue{100, 0});
  EXPECT_EQ(stamps(list), (std::vector<uint32_t>{100, 95}));
}

TEST(PendingRequests, TheListHoldsOneUserCountOnEachRecord) {
  Element element;
  HeldItem item(PerfBytes(request(1, 10)), 3);
  element.view.Insert(item.get());
  CacheItem* cached = item.get();
  item.Close();
  EXPECT_EQ(cached->users, 1);
  element.view.Clear();  // gives the count back and frees the record (ASan checks)
  EXPECT_EQ(element.requests.Count(), 0);
}

// The list as a plain walk of every request, the way the behaviour reads:
// the indexed list must agree with it step by step.
class WalkedList {
 public:
  struct Request {
    unsigned char theme;
    TimeValue stamp;
    uint32_t id;
  };
  void Insert(const Request& r) {
    auto at = requests.begin();
    while (at != requests.end() && at->theme <= r.theme) ++at;
    requests.insert(at, r);
    if (requests.size() <= static_cast<size_t>(kMaxPendingRequests)) return;
    auto oldest = requests.begin();
    for (auto it = requests.begin(); it != requests.end(); ++it)
      if (CompareTime(it->stamp, oldest->stamp) < 0) oldest = it;
    requests.erase(oldest);
  }
  PerfMatch Correlate(unsigned char theme, TimeValue stamp) {
    PerfMatch match;
    auto at = std::find_if(requests.begin(), requests.end(),
                           [&](const Request& r) { return r.theme == theme; });
    if (at == requests.end()) return match;
    if (CompareTime(at->stamp, stamp) <= 0) {
      match.matched = 1;
      match.serviceTime = SubtractTime(stamp, at->stamp);
    }
    if (std::next(at) != requests.end() && std::next(at)->theme == theme) requests.erase(at);
    return match;
  }
  void Age(TimeValue now, uint64_t limit) {
    std::erase_if(requests, [&](const Request& r) {
      return static_cast<uint32_t>(DiffSeconds(now, r.stamp)) > limit;
    });
  }
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> out;
    for (const Request& r : requests) out.push_back(r.id);
    return out;
  }

 private:
  std::vector<Request> requests;
};

std::vector<uint32_t> ids(const PerfPendingList& list) {
  std::vector<uint32_t> out;
  for (CacheItem* at = list.First(); at; at = PerfPendingList::Next(at))
    out.push_back(PerfRecord(at->data, at->length).MsgLen());
  return out;
}

// Random traffic past the bound, then with ageing: equal theme ids, equal
// and future stamps, answers before their requests.
TEST(PendingRequests, TheIndexedListAgreesWithAPlainWalkOfEveryRequest) {
  std::mt19937 random(112);
  Element element;
  PerfPendingList& list = element.view;
  WalkedList walked;
  list.NoteServiceTime(TimeValue{40, 0});
  const uint64_t limit = 2ull * list.LongestServiceSeconds;
  uint32_t clock = 10000;
  int most = 0;
  for (uint32_t id = 1; id <= 6000; ++id) {
    clock += random() % 3;
    const auto theme = static_cast<unsigned char>(random() % 150);
    const uint32_t seconds = clock - 120 + random() % 130;  // some ahead of the clock
    const TimeValue stamp{seconds, static_cast<uint32_t>(random() % 3) * 500};
    const uint32_t what = random() % (id <= 3000 ? 14 : 20);  // the bound first, then ageing
    if (what < 11) {
      PerfSample sample = request(theme, stamp.seconds, stamp.millis);
      sample.msgLen = id;
      insert(list, sample);
      walked.Insert({theme, stamp, id});
    } else if (what < 19) {
      const PerfMatch got = correlate(list, response(theme, stamp.seconds, stamp.millis));
      const PerfMatch want = walked.Correlate(theme, stamp);
      ASSERT_EQ(got.matched, want.matched) << "record " << id;
      ASSERT_EQ(CompareTime(got.serviceTime, want.serviceTime), 0) << "record " << id;
    } else {
      list.Age(TimeValue{clock, 0});
      walked.Age(TimeValue{clock, 0}, limit);
    }
    ASSERT_EQ(ids(list), walked.Ids()) << "record " << id;
    most = std::max(most, list.Count());
  }
  EXPECT_EQ(most, kMaxPendingRequests);  // the bound was reached
}

}  // namespace
}  // namespace hoz
