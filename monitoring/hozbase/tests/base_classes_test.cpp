/*
 * Tests the error record, the linked lists whose items sit inside the listed objects, and the
 * mutex and event used between threads. Errors are checked through the recorded log lines and,
 * where a TraceCapture is alive, through trace notes. The list tests compare whole orders through
 * walk, and the event tests share one helper that shows a wait staying blocked until a post. Log,
 * trace sink and SAQ_RAS1 are shared by the whole process, so tests clear or reset what they
 * depend on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "hozbase/generic_list.h"
#include "hozbase/hoz_error.h"
#include "hozbase/hoz_sync.h"
#include "saq/ras1.h"
#include "trace_capture.h"

namespace hoz {
namespace {

class ErrorRecord : public ::testing::Test {
 protected:
  void SetUp() override { ClearRecordedLog(); }
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    // Comes after unsetenv, so that the trace settings are worked out again without the variable.
    RAS1_Reconfigure();
  }
};

int traced = 0;
void countLine(const char*, void*) { ++traced; }

TEST_F(ErrorRecord, TraceOffWritesTheLogLineOnly) {
  unsetenv("SAQ_RAS1");
  RAS1_Reconfigure();
  traced = 0;
  // The sink is in place before the error is raised, so a single trace line would make the count
  // differ from 0.
  RAS1_SetSink(countLine, nullptr);
  hozError(nullptr, 10071, 100, 0, 0, 2, 350, "GenericItem::RemoveFromList", "$Revision: 1.3 $",
           "hozaplst", "HOZRC_FAILED_NOTONLIST");
  EXPECT_EQ(traced, 0);
  const std::vector<LoggedLine> lines = RecordedLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].choice, 1);
  EXPECT_EQ(lines[0].message, "Reason(0) RetCode(10071) Detail(HOZRC_FAILED_NOTONLIST)");
  EXPECT_EQ(lines[0].location, "hozaplst 350");
}

TEST_F(ErrorRecord, TraceOnWritesTheErrorNotesAndLongTextsAreCut) {
  testing::TraceCapture trace;
  const std::string longDetail(2000, 'd');
  hozError(nullptr, 10038, 100, 11, 0, 2, 77, "SThreadImpl::StartThread", "$Revision: 1.3 $",
           "hozapthd", longDetail.c_str());
  EXPECT_TRUE(trace.saw("Module(hozapthd) Line(77) Function(SThreadImpl::StartThread)"));
  EXPECT_TRUE(trace.saw("ErrorType(2) OpType(100) Pos(0), Reason(11) RetCode(10038)"));
  const std::vector<LoggedLine> lines = RecordedLog();
  ASSERT_EQ(lines.size(), 1u);
  // The limit holds for the whole message, the Reason and RetCode text in front included, not for
  // the detail alone.
  EXPECT_EQ(lines[0].message.size(), 1023u);
  std::vector<std::string> bound;
  // A bound sink receives the line in place of the record, which stays at one entry. The lambda
  // refers to a local vector, so it must be unbound before the test returns.
  SetLogSink([&bound](int, const std::string& message, const std::string&) {
    bound.push_back(message);
    return 1;
  });
  hozError(nullptr, 10071, 100, 0, 0, 2, 1, "f", "v", "m", "HOZRC_FAILED_NOTONLIST");
  SetLogSink({});
  EXPECT_EQ(bound.size(), 1u);
  EXPECT_EQ(RecordedLog().size(), 1u);
}

struct Listed {
  int id;
  GenericItem item;
};

// Returns the ids from head to tail. It also collects them from the tail through Prev and checks
// both orders and Count, so a link broken in one direction only is noticed.
std::vector<int> walk(const GenericList& list) {
  std::vector<int> ids;
  for (auto* object = static_cast<Listed*>(list.FirstObject()); object;
       object = static_cast<Listed*>(object->item.NextObject()))
    ids.push_back(object->id);
  std::vector<int> backwards;
  for (GenericItem* item = list.Tail(); item; item = item->Prev())
    backwards.insert(backwards.begin(), static_cast<Listed*>(item->Object())->id);
  EXPECT_EQ(ids, backwards);
  EXPECT_EQ(static_cast<int>(ids.size()), list.Count());
  return ids;
}

TEST(NamedLists, AddInsertAndRemove) {
  testing::TraceCapture trace;
  int owner = 0;
  GenericList list;
  list.SetContainer(&owner, "Test List");
  EXPECT_STREQ(list.Name(), "Test List");
  Listed a{1, {}}, b{2, {}}, c{3, {}}, d{4, {}}, e{5, {}};
  EXPECT_EQ(a.item.AddToList(&list, 1, &a), 1);
  EXPECT_EQ(list.Head(), &a.item);
  EXPECT_EQ(list.Tail(), &a.item);
  // With a list as the target, 1 appends at the tail and 0 puts the item at the head: 1, then 1 2,
  // then 3 1 2.
  b.item.AddToList(&list, 1, &b);
  c.item.AddToList(&list, 0, &c);
  EXPECT_EQ(walk(list), (std::vector<int>{3, 1, 2}));
  // With an item as the target the flag reads the other way round: 1 places the new item before it
  // and 0 behind it. So 4 lands in front of 3, and 5 after 2.
  d.item.AddToList(&c.item, 1, &d);
  e.item.AddToList(&b.item, 0, &e);
  EXPECT_EQ(walk(list), (std::vector<int>{4, 3, 1, 2, 5}));
  EXPECT_EQ(a.item.ListContainer(), &owner);
  // Twice on the same list: reported 1, nothing changes.
  EXPECT_EQ(a.item.AddToList(&list, 1, &a), 1);
  EXPECT_TRUE(trace.saw("Item already on list Test List"));
  GenericList other;
  other.SetContainer(nullptr, "Other");
  // The result is 1 here as it is for a successful add, so only the trace note and the lists
  // themselves show the refusal.
  EXPECT_EQ(a.item.AddToList(&other, 1, &a), 1);
  EXPECT_TRUE(trace.saw("Item already on list Test List, cannot put on Other"));
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(walk(list), (std::vector<int>{4, 3, 1, 2, 5}));
  // Takes an item from the middle, then the head, the tail and the new head, so each way of
  // relinking is used before the last item goes.
  for (Listed* gone : {&a, &d, &e, &c}) gone->item.RemoveFromList();
  EXPECT_EQ(walk(list), (std::vector<int>{2}));
  b.item.RemoveFromList();
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Tail(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(a.item.ListContainer(), nullptr);
}

TEST(NamedLists, RemovingAnItemOnNoListWritesTheErrorRecord) {
  ClearRecordedLog();
  GenericItem loose;
  EXPECT_EQ(loose.RemoveFromList(), 1);
  const std::vector<LoggedLine> lines = RecordedLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "Reason(0) RetCode(10071) Detail(HOZRC_FAILED_NOTONLIST)");
  // rfind from position 0 is a prefix test; the line number behind the name is left open.
  EXPECT_EQ(lines[0].location.rfind("hozaplst ", 0), 0u);
  GenericItem unplaced;
  // The target is itself on no list, so there is nothing to join and the new item stays unlisted.
  EXPECT_EQ(unplaced.AddToList(&loose, 1, nullptr), 1);
  EXPECT_EQ(unplaced.List(), nullptr);
}

TEST(NamedLists, ItemDestroyedOnAListLeavesIt) {
  GenericList list;
  list.SetContainer(nullptr, "L");
  Listed kept{1, {}};
  kept.item.AddToList(&list, 1, &kept);
  {
    Listed brief{2, {}};
    brief.item.AddToList(&list, 1, &brief);
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(walk(list), (std::vector<int>{1}));
  kept.item.RemoveFromList();
}

TEST(LocalSync, MutexNeverInitialisedDoesNothing) {
  testing::TraceCapture trace;
  HozMutex mutex;
  EXPECT_EQ(mutex.IsValid(), 0);
  // Two locks against one unlock: without Init neither call does anything, so the imbalance has no
  // effect.
  mutex.Lock();
  mutex.Lock();
  mutex.Unlock();
  EXPECT_FALSE(trace.saw("Locking mutex"));
  HozMutex named;
  named.Init("Item");
  EXPECT_EQ(named.IsValid(), 1);
  named.Lock();
  named.Unlock();
  EXPECT_TRUE(trace.saw("Locking mutex"));
  EXPECT_TRUE(trace.saw(" for Item"));
}

TEST(LocalSync, MutexSerialisesThreads) {
  LockedList list;
  // A plain long, so only the list's lock keeps increments from getting lost: 2 threads times 5000
  // must give exactly 10000.
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 5000; ++i) {
      list.Lock();
      ++counter;
      list.Unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 10000);
}

// A thread's wait on the event stays blocked (asked for a bounded while)
// until the next post.
void expectWaitBlocksUntilPost(HozEvent& event) {
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    event.wait();
    done = true;
  });
  // A correct event cannot fail here however threads are scheduled; the loop only gives a wrong
  // early return time to show.
  for (int i = 0; i < 200 && !done.load(); ++i) std::this_thread::yield();
  // EXPECT and not ASSERT: returning here would destroy a joinable std::thread, which ends the
  // process.
  EXPECT_FALSE(done.load());
  event.post();
  waiter.join();
  EXPECT_TRUE(done);
}

// Posts are not counted: the second one finds the event already set and adds nothing, so a single
// wait uses up both.
TEST(LocalSync, TwoPostsWakeOneWait) {
  HozEvent event;
  ASSERT_EQ(event.IsValid(), 1);
  event.post();
  event.post();
  event.wait();
  expectWaitBlocksUntilPost(event);
}

TEST(LocalSync, ResetDiscardsAPost) {
  HozEvent event;
  event.post();
  event.reset();
  expectWaitBlocksUntilPost(event);
}

}  // namespace
}  // namespace hoz
