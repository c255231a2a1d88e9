#include "yixshr/klist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

char A = 'A', B = 'B', C = 'C', X = 'X', Y = 'Y';

std::string contents(KList& list) {
  std::string text;
  KListIterator walk(list);
  while (void* item = walk.GetNext()) text += *static_cast<char*>(item);
  EXPECT_EQ(static_cast<size_t>(list.Length()), text.size());
  return text;
}

void fill(KList& list) {
  list.Append(&A);
  list.Append(&B);
  list.Append(&C);
}

TEST(KList, AppendPrependExtractAndIndex) {
  KList list;
  EXPECT_EQ(list.ExtractFirst(), nullptr);
  void* untouched = &Y;
  EXPECT_FALSE(list.ExtractFirst(&untouched));
  EXPECT_EQ(untouched, &Y);
  fill(list);
  list.Prepend(&X);
  EXPECT_EQ(contents(list), "XABC");
  EXPECT_EQ(list.GetAtIndex(1), &A);
  EXPECT_EQ(list.GetAtIndex(4), nullptr);
  void* item = nullptr;
  EXPECT_FALSE(list.GetAtIndex(4, &item));
  EXPECT_FALSE(list.GetAtIndex(-1, &item));
  EXPECT_EQ(list.ExtractLast(), &C);
  EXPECT_TRUE(list.ExtractFirst(&item));
  EXPECT_EQ(item, &X);
  EXPECT_EQ(contents(list), "AB");
}

TEST(KList, CopiesShareItemsNotNodes) {
  KList source;
  fill(source);
  KList copy(source);
  copy.Clear();
  EXPECT_EQ(copy.Length(), 0);
  EXPECT_EQ(contents(source), "ABC");
  KList assigned;
  assigned.Append(&X);
  assigned = source;
  EXPECT_EQ(contents(assigned), "ABC");
  EXPECT_EQ(assigned.GetAtIndex(0), source.GetAtIndex(0));
}

TEST(KListIterator, ResetGoesBackToItsStart) {
  KList list;
  fill(list);
  KListIterator walk(list);
  list.Prepend(&X);
  EXPECT_EQ(walk.GetNext(), &A);
  walk.Reset();
  void* item = nullptr;
  ASSERT_TRUE(walk.GetNext(&item));
  EXPECT_EQ(item, &A);
}

// Walks the whole list with the splice iterator, acting after an item.
std::string spliceWalk(KList& list, char after, void (*act)(SpliceKListIterator&)) {
  std::string seen;
  SpliceKListIterator walk(list);
  while (void* item = walk.GetNext()) {
    seen += *static_cast<char*>(item);
    if (*static_cast<char*>(item) == after) act(walk);
  }
  return seen;
}

TEST(SpliceKListIterator, ChangesTheListAtTheWalk) {
  struct Case {
    const char* name;
    char after;
    void (*act)(SpliceKListIterator&);
    const char* walked;
    const char* left;
  };
  const Case cases[] = {
      {"remove B", 'B', [](SpliceKListIterator& w) { EXPECT_EQ(w.RemoveCurrent(), &B); }, "ABC",
       "AC"},
      {"insert after A", 'A', [](SpliceKListIterator& w) { w.InsertAfter(&X); }, "ABC", "AXBC"},
      {"insert before B twice", 'B',
       [](SpliceKListIterator& w) {
         w.InsertBefore(&X);
         w.InsertBefore(&Y);
       },
       "ABC", "AYXBC"},
      {"remove then insert after", 'B',
       [](SpliceKListIterator& w) {
         w.RemoveCurrent();
         w.InsertAfter(&X);
       },
       "ABC", "AXC"},
      {"remove the last", 'C', [](SpliceKListIterator& w) { w.RemoveCurrent(); }, "ABC", "AB"},
      // A second removal has no node returned last: nothing changes.
      {"remove twice", 'A',
       [](SpliceKListIterator& w) {
         w.RemoveCurrent();
         EXPECT_EQ(w.RemoveCurrent(), nullptr);
       },
       "ABC", "BC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KList list;
    fill(list);
    EXPECT_EQ(spliceWalk(list, c.after, c.act), c.walked);
    EXPECT_EQ(contents(list), c.left);
  }
}

TEST(SpliceKListIterator, BeforeTheFirstStepInsertsAtTheHead) {
  KList list;
  fill(list);
  SpliceKListIterator walk(list);
  EXPECT_EQ(walk.RemoveCurrent(), nullptr);
  walk.InsertBefore(&X);
  walk.InsertBefore(&Y);
  EXPECT_EQ(walk.GetNext(), &A);
  EXPECT_EQ(contents(list), "YXABC");
  KList empty;
  SpliceKListIterator none(empty);
  EXPECT_EQ(none.GetNext(), nullptr);
  EXPECT_EQ(none.RemoveCurrent(), nullptr);
  none.InsertAfter(&A);
  EXPECT_EQ(contents(empty), "A");
}

}  // namespace
