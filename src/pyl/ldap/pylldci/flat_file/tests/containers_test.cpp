// The pointer list and its iterators, the string hash table and the lock
// table.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pylldci/flat_file/pyl_hashtable.h"
#include "pylldci/flat_file/pyl_llist.h"
#include "pylldci/flat_file/pyl_lock.h"

namespace {

// The containers hold pointers, so the tests compare addresses. The variables outlive the tests
// that store them.
int a = 1, b = 2, c = 3, x = 4, y = 5;

// The loop stops on the result of getNext, not on the item itself.
std::vector<void*> itemsOf(const pylLList& list) {
  std::vector<void*> items;
  pylLListIterator it(list);
  void* item = nullptr;
  while (it.getNext(item)) items.push_back(item);
  return items;
}

pylLList abc() {
  pylLList list;
  list.append(&a);
  list.append(&b);
  list.append(&c);
  return list;
}

// Three items give the indexes 0 to 2, so 3 is the first one past the end.
TEST(PointerList, IndexesOutsideTheListAnswerNothing) {
  pylLList list = abc();
  void* item = &x;
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.at(3), nullptr);
  EXPECT_FALSE(list.getAt(3, item));
  EXPECT_EQ(list.at(2), &c);
}

// takeFirst reports an empty list through its result, while removeFirst and removeLast answer
// null. The count must stay at 0 and not go negative.
TEST(PointerList, EmptyListRemovesNothing) {
  pylLList list;
  void* item = nullptr;
  EXPECT_EQ(list.removeFirst(), nullptr);
  EXPECT_EQ(list.removeLast(), nullptr);
  EXPECT_FALSE(list.takeFirst(item));
  EXPECT_EQ(list.count(), 0);
}

// Taking c off must move the tail back to b, or the later append would hang x on a removed node.
// The list goes a b c, then b, then b x, then y b x.
TEST(PointerList, RemovingFromBothEndsKeepsAppending) {
  pylLList list = abc();
  EXPECT_EQ(list.removeLast(), &c);
  EXPECT_EQ(list.removeFirst(), &a);
  list.append(&x);
  list.prepend(&y);
  EXPECT_EQ(itemsOf(list), (std::vector<void*>{&y, &b, &x}));
}

// Both lists point at the same data, but clearing the copy must leave the nodes of the source
// alone.
TEST(PointerList, CopyHasItsOwnNodes) {
  pylLList source = abc();
  pylLList copy(source);
  EXPECT_EQ(copy.count(), 3);
  copy.clear();
  EXPECT_EQ(itemsOf(source), (std::vector<void*>{&a, &b, &c}));
}

// The new item goes behind the one last answered, and the iterator steps over it: after a comes b,
// not x.
TEST(SpliceIterator, InsertAfterTheAnsweredItem) {
  pylLList list = abc();
  pylSpliceLListIterator it(list);
  EXPECT_EQ(it.next(), &a);
  it.insertAfter(&x);
  EXPECT_EQ(itemsOf(list), (std::vector<void*>{&a, &x, &b, &c}));
  EXPECT_EQ(it.next(), &b);
  EXPECT_EQ(list.count(), 4);
}

// Inserting before b must not make the iterator answer b a second time.
TEST(SpliceIterator, InsertBeforeTheAnsweredItem) {
  pylLList list = abc();
  pylSpliceLListIterator it(list);
  it.next();
  EXPECT_EQ(it.next(), &b);
  it.insertBefore(&y);
  EXPECT_EQ(itemsOf(list), (std::vector<void*>{&a, &y, &b, &c}));
  EXPECT_EQ(it.next(), &c);
}

// After remove() the iterator goes on with the item that followed. The append at the end checks
// that the links still hold once two heads are gone: x must land at index 1, behind c.
TEST(SpliceIterator, RemoveAnsweredItems) {
  pylLList list = abc();
  pylSpliceLListIterator it(list);
  EXPECT_EQ(it.next(), &a);
  EXPECT_EQ(it.remove(), &a);
  EXPECT_EQ(itemsOf(list), (std::vector<void*>{&b, &c}));
  EXPECT_EQ(it.next(), &b);
  EXPECT_EQ(it.remove(), &b);
  EXPECT_EQ(itemsOf(list), (std::vector<void*>{&c}));
  list.append(&x);
  EXPECT_EQ(list.at(1), &x);
}

// Equal buckets alone could be a collision, so the data is looked up in the other case too.
TEST(HashTable, KeysDifferingInCaseShareBucketAndData) {
  pylHashtable table(7);
  EXPECT_EQ(table.getHashKey("cn=A,dc=x"), table.getHashKey("CN=a,DC=X"));
  EXPECT_EQ(table.addHashEntry("cn=A,dc=x", &a), 0);
  EXPECT_EQ(table.getHashEntry("CN=a,DC=X"), &a);
}

// "k" and "K" are one key, and the second add does not replace the first. Deleting by key takes
// out just the entry with a, which uncovers b.
TEST(HashTable, DuplicateKeysAnswerTheFirstUntilRemoved) {
  pylHashtable table(3);
  table.addHashEntry("k", &a);
  table.addHashEntry("K", &b);
  EXPECT_EQ(table.getHashEntry("k"), &a);
  EXPECT_EQ(table.deleteHashEntry("k"), 0);
  EXPECT_EQ(table.getHashEntry("k"), &b);
}

// With data given, key and data must both match. The second call answers 1 because that pair is
// already gone, though the key still has an entry.
TEST(HashTable, RemovingByDataLeavesTheOtherEntry) {
  pylHashtable table(3);
  table.addHashEntry("k", &a);
  table.addHashEntry("k", &b);
  EXPECT_EQ(table.deleteHashEntry("k", &b), 0);
  EXPECT_EQ(table.deleteHashEntry("k", &b), 1);
  EXPECT_EQ(table.getHashEntry("k"), &a);
}

TEST(HashTable, UnknownKeysAndHighBytes) {
  pylHashtable table(5);
  EXPECT_EQ(table.deleteHashEntry("never"), 1);
  // Bytes above 0x7f are negative where char is signed. A hash that took them unconverted could
  // give a negative bucket.
  int32_t bucket = table.getHashKey("\xc3\xa9\xff\x80");
  EXPECT_GE(bucket, 0);
  EXPECT_LT(bucket, 5);
}

// The table starts with one bucket and must rehash without losing entries. The vector has its full
// size before the first address is taken, so the pointers stay valid. Keys go in as "cn=" and are
// asked for as "CN=".
TEST(HashTable, GrowsAndStillFindsEveryKey) {
  pylHashtable table(1);
  std::vector<int> data(5000);
  for (size_t i = 0; i < data.size(); ++i)
    ASSERT_EQ(table.addHashEntry(("cn=" + std::to_string(i)).c_str(), &data[i]), 0);
  EXPECT_GT(table.buckets(), 1000);
  for (size_t i = 0; i < data.size(); ++i)
    ASSERT_EQ(table.getHashEntry(("CN=" + std::to_string(i)).c_str()), &data[i]);
  EXPECT_EQ(table.size(), 5000);
}

// The chain starts with a head whose key is "TOP", and real entries hang behind it. Keys are kept
// in upper case, so "abc" reads back as "ABC". Deleting answers 0 when found and 1 when not.
TEST(HashEntry, ChainOperations) {
  pylHashEntry head;
  EXPECT_STREQ(head.key(), "TOP");
  EXPECT_EQ(head.addEntry("abc", &a), 0);
  EXPECT_STREQ(head.next()->key(), "ABC");
  EXPECT_EQ(head.data("AbC"), &a);
  EXPECT_EQ(head.deleteEntry("ABC"), 0);
  EXPECT_EQ(head.deleteEntry("ABC"), 1);
}

// The mark is a flag and not a count: two makes are undone by one destroy.
TEST(LockTable, MadeMarksFollowMakeAndDestroy) {
  EXPECT_EQ(pylLock::makeMutex(1), 0);
  EXPECT_EQ(pylLock::makeMutex(1), 0);
  EXPECT_TRUE(pylLock::isMade(1));
  EXPECT_EQ(pylLock::destroyMutex(1), 0);
  EXPECT_FALSE(pylLock::isMade(1));
  EXPECT_EQ(pylLock::makeMutex(1), 0);
  EXPECT_TRUE(pylLock::isMade(1));
}

// The table has four mutexes, 0 to 3. Making 7 is ignored but answers 0, while destroying it
// answers -1.
TEST(LockTable, IndexesOutsideTheTable) {
  EXPECT_EQ(pylLock::makeMutex(7), 0);
  EXPECT_FALSE(pylLock::isMade(7));
  EXPECT_EQ(pylLock::destroyMutex(7), -1);
}

TEST(LockTable, OwnerTakesTheMutexAgainAndOthersWait) {
  pylLock::makeMutex(3);
  std::atomic<bool> entered{false};
  // Declared outside the block so that it can be joined after the locks are released. Joining
  // inside would wait forever.
  std::thread other;
  {
    pylLock outer(3);
    pylLock inner(3);
    // Starts while this thread holds mutex 3 twice, so it gets in after both inner and outer are
    // gone.
    other = std::thread([&] {
      pylLock waiting(3);
      entered = true;
    });
    // Yielding gives the other thread a chance to run, but the check holds even if it has not
    // started yet.
    std::this_thread::yield();
    EXPECT_FALSE(entered);
  }
  other.join();
  EXPECT_TRUE(entered);
}

}  // namespace
