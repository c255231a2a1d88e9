/*
 * Drives yixList through one or more yixListIterator objects and checks positions, counts, return
 * codes and how often each datum is released. The data are addresses of local ints, so an item is
 * recognised by its pointer and the release callback only counts that pointer. The fixture empties
 * the shared counts before each test and records reports, code and first insert, for comparison.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_list.h"

namespace {

// Counts release calls per datum.
std::mutex gReleaseMutex;
std::map<void*, int> gReleased;

void countRelease(void* data) {
  std::lock_guard<std::mutex> lock(gReleaseMutex);
  ++gReleased[data];
}

// An address that was never released gives 0 and, through find, adds no entry.
int releasedCount(void* data) {
  std::lock_guard<std::mutex> lock(gReleaseMutex);
  auto it = gReleased.find(data);
  return it == gReleased.end() ? 0 : it->second;
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard<std::mutex> lock(gReleaseMutex);
    // Addresses can recur from one test to the next, so old counts would spoil the new ones.
    gReleased.clear();
    yixfwk::setReportSink([this](uint32_t code, const yixfwk::ReportInsertTexts& inserts) {
      std::lock_guard<std::mutex> lock(reportMutex);
      reports.emplace_back(code, inserts[0] ? inserts[0] : "");
    });
  }
  // The sink captures the fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { yixfwk::setReportSink(nullptr); }

  void fill(yixListIterator& it, std::vector<int>& values) {
    // The list holds pointers into the vector, which must not be resized while items remain. A
    // failed assertion leaves only this helper, not the calling test.
    for (int& v : values) ASSERT_EQ(0, it.append(&v, countRelease));
  }

  std::mutex reportMutex;
  std::vector<std::pair<uint32_t, std::string>> reports;
};

TEST_F(ListTest, RemovingAnItemAnotherIteratorStandsOnDefersItsRelease) {
  yixList list;
  std::vector<int> v{1, 2, 3};  // A, B, C
  yixListIterator a, b;
  ASSERT_EQ(0, a.attach(&list));
  fill(a, v);
  ASSERT_EQ(0, b.attach(&list));
  EXPECT_EQ(&v[1], a.gotoNumber(2));
  EXPECT_EQ(&v[1], b.gotoNumber(2));
  // The count drops to 2 at once, but b still stands on B, so its release waits until b moves on;
  // b still finds C from there.
  ASSERT_EQ(0, a.remove());
  EXPECT_EQ(2, a.count());
  EXPECT_EQ(0, releasedCount(&v[1]));
  EXPECT_EQ(&v[2], b.next());
  EXPECT_EQ(1, releasedCount(&v[1]));
  EXPECT_EQ(&v[0], b.gotoNumber(1));
  EXPECT_EQ(&v[2], b.next());
  b.detach();
  EXPECT_EQ(1, releasedCount(&v[1]));
  EXPECT_EQ(0, releasedCount(&v[0]));
  while (a.gotoNumber(1)) a.remove();
  a.detach();
}

TEST_F(ListTest, RemoveThenNextVisitsEveryItem) {
  yixList list;
  std::vector<int> v{1, 2, 3, 4, 5};
  yixListIterator it;
  ASSERT_EQ(0, it.attach(&list));
  fill(it, v);
  std::vector<int> seen;
  // After a remove, next gives the item that followed the removed one: with 1 gone, it returns 2.
  for (void* d = it.gotoNumber(1); d; d = it.next()) {
    seen.push_back(*static_cast<int*>(d));
    ASSERT_EQ(0, it.remove());
  }
  EXPECT_EQ(v, seen);
  EXPECT_EQ(0, it.count());
  for (int& x : v) EXPECT_EQ(1, releasedCount(&x));
  it.detach();
}

TEST_F(ListTest, GotoFirstAndRemoveEmptiesAnyListReleasingEachOnce) {
  for (int size : {0, 1, 2, 7}) {
    {
      std::lock_guard<std::mutex> lock(gReleaseMutex);
      gReleased.clear();  // the vectors of the sizes may share addresses
    }
    yixList list;
    std::vector<int> v(size);
    yixListIterator it, other;
    ASSERT_EQ(0, it.attach(&list));
    fill(it, v);
    ASSERT_EQ(0, other.attach(&list));
    // Holds the second item, so its release may wait for this iterator; the counts are therefore
    // checked after both have detached.
    if (size > 1) other.gotoNumber(2);
    while (it.gotoNumber(1)) ASSERT_EQ(0, it.remove());
    EXPECT_EQ(0, it.count());
    EXPECT_EQ(nullptr, it.next());
    other.detach();
    it.detach();
    for (int& x : v) EXPECT_EQ(1, releasedCount(&x)) << "size " << size;
  }
}

TEST_F(ListTest, PositionRulesAndReportedFaults) {
  yixList list;
  std::vector<int> v{1, 2, 3};
  yixListIterator it;
  EXPECT_EQ(nullptr, it.next());
  EXPECT_EQ(-1, it.attach(nullptr));
  EXPECT_EQ(-1, it.detach());
  ASSERT_EQ(0, it.attach(&list));
  EXPECT_TRUE(list.isAttached());
  EXPECT_EQ(-1, it.remove());
  EXPECT_EQ(-1, it.append(nullptr));
  fill(it, v);
  EXPECT_EQ(nullptr, it.gotoNumber(0));
  EXPECT_EQ(nullptr, it.gotoNumber(4));
  EXPECT_EQ(&v[2], it.gotoNumber(3));
  EXPECT_EQ(nullptr, it.next());  // on the last item
  int front = 0;
  it.gotoNumber(1);
  // Inserts before the current item: the new datum becomes number 1 and the count goes from 3 to
  // 4.
  ASSERT_EQ(0, it.insert(&front));
  EXPECT_EQ(&front, it.gotoNumber(1));
  EXPECT_EQ(4, it.count());
  while (it.gotoNumber(1)) it.remove();
  it.detach();
  EXPECT_FALSE(list.isAttached());
  // One entry for each failing call, in call order. The out-of-range gotoNumber calls and the next
  // on the last item return null without a report.
  std::vector<std::pair<uint32_t, std::string>> expected{
      {0x8000000C, "No list attached to the iterator"},
      {0x8000000C, "Unexpected NULL list to be attached"},
      {0x8000000C, "Unexpected NULL list to be detached"},
      {0x4000000E, "List is empty - can not remove"},
      {0x8000000C, "Unexpected NULL data to include in list"}};
  EXPECT_EQ(expected, reports);
}

TEST_F(ListTest, RemovingTheOnlyItemThenAppending) {
  yixList list;
  int a = 1, b = 2;
  yixListIterator it;
  ASSERT_EQ(0, it.attach(&list));
  ASSERT_EQ(0, it.append(&a, countRelease));
  ASSERT_EQ(0, it.remove());
  EXPECT_EQ(0, it.count());
  EXPECT_EQ(nullptr, it.next());
  EXPECT_EQ(1, releasedCount(&a));
  ASSERT_EQ(0, it.append(&b));
  EXPECT_EQ(&b, it.gotoNumber(1));
  EXPECT_EQ(1, it.count());
  it.remove();
  it.detach();
}

TEST_F(ListTest, WalkWhileAnotherThreadAppendsVisitsEachItemOnce) {
  yixList list;
  // Sized up front, since both threads hand out element addresses: 5 items from the walker, 200
  // from the appender.
  std::vector<int> v(205);
  yixListIterator walker;
  ASSERT_EQ(0, walker.attach(&list));
  for (int i = 0; i < 5; ++i) ASSERT_EQ(0, walker.append(&v[i], countRelease));
  std::thread appender([&] {
    yixListIterator it;
    it.attach(&list);
    for (size_t i = 5; i < v.size(); ++i) it.append(&v[i], countRelease);
    it.detach();
  });
  std::multiset<int*> seen;
  for (void* d = walker.gotoNumber(1); d; d = walker.next()) {
    seen.insert(static_cast<int*>(d));
    ASSERT_EQ(0, walker.remove());
  }
  appender.join();
  // The walk may end before the appender does, so only the first five are certain to be seen; the
  // loop after the join removes the rest.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(1u, seen.count(&v[i]));
  for (int* p : seen) EXPECT_EQ(1u, seen.count(p));
  while (walker.gotoNumber(1)) walker.remove();
  walker.detach();
  for (int& x : v) EXPECT_EQ(1, releasedCount(&x));
}

}  // namespace
