/*
 * Checks the tagged memory functions, the DN normalizer and the value list together, since the
 * list's items live in tagged blocks. The memory tests follow a block from allocation through
 * reallocation to release and ask isTaggedBlock at each stage whether it is registered. The list
 * tests start from A, B, C and look mostly at where the cursor stands after a change, because
 * removeIt and getValue act on the cursor's position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tagged_memory.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/dn.h"

namespace {

// Takes over a tagged block: its text is copied before freeTagged, so the pointer must not be used
// after the call.
std::string text(char* owned) {
  std::string copy = owned ? owned : "(null)";
  freeTagged(owned);
  return copy;
}

TEST(TaggedMemory, ForeignPointerIsLeftAlone) {
  char* foreign = static_cast<char*>(std::malloc(16));
  std::strcpy(foreign, "untouched");
  // The memory came from malloc, so freeTagged must recognise it as not its own. The reads below
  // and the later std::free depend on that.
  freeTagged(foreign);
  EXPECT_STREQ(foreign, "untouched");
  EXPECT_FALSE(isTaggedBlock(foreign));
  std::free(foreign);
}

TEST(TaggedMemory, ReallocKeepsBytesAndTag) {
  char* block = static_cast<char*>(allocShared(4));
  std::memcpy(block, "abcd", 4);
  char* bigger = static_cast<char*>(reallocTagged(block, 8));
  EXPECT_EQ(std::memcmp(bigger, "abcd", 4), 0);
  EXPECT_TRUE(isTaggedBlock(bigger));
  // Both expectations can hold only if the block moved: one address cannot be registered and
  // unregistered at once.
  EXPECT_FALSE(isTaggedBlock(block));
  freeTagged(bigger);
}

// Threads allocating and releasing at once each see exactly their own
// blocks registered, and none is left registered after its release.
TEST(TaggedMemory, ThreadsKeepTheirBlocksApart) {
  constexpr int kThreads = 4;
  constexpr int kBlocks = 2000;
  std::vector<std::vector<char*>> blocks(kThreads);
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &blocks, &faults] {
      std::vector<char*>& mine = blocks[t];
      for (int i = 0; i < kBlocks; ++i) {
        // Every block gets a text of its own, such as "2005" for block 5 of thread 1, so a block
        // mixed up between threads shows as a wrong text.
        mine.push_back(strdupTagged(std::to_string(t * kBlocks + i).c_str()));
        if (i % 3 == 0) mine.back() = static_cast<char*>(reallocTagged(mine.back(), 32));
      }
      for (int i = 0; i < kBlocks; ++i) {
        // Each thread writes only its own element of faults, so the counters need no lock; they
        // are read after the join.
        if (!isTaggedBlock(mine[i]) || std::to_string(t * kBlocks + i) != mine[i]) ++faults[t];
        freeTagged(mine[i]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(faults[t], 0) << "thread " << t;
    int left = 0;
    // The blocks are already released, so their addresses are only looked up here and their bytes
    // must not be read.
    for (char* block : blocks[t]) left += isTaggedBlock(block) ? 1 : 0;
    EXPECT_EQ(left, 0) << "thread " << t;
  }
}

TEST(TaggedMemory, CompareBinary) {
  EXPECT_EQ(compareBinary("ab", 2, "abc", 3), -1);
  EXPECT_EQ(compareBinary("abc", 3, "ab", 2), 1);
  EXPECT_EQ(compareBinary("ab", 2, "ab", 2), 0);
  EXPECT_EQ(compareBinary(nullptr, 0, "ab", 2), 0);
  // Bytes compare as unsigned: 0xff is 255 and beats 97 for "a", where a signed char would be -1
  // and lose.
  EXPECT_EQ(compareBinary("\xff", 1, "a", 1), 1);
}

struct DnCase {
  const char* input;
  const char* normal;
};

TEST(NormalizeDn, Cases) {
  const DnCase cases[] = {
      {" cn = John Smith ; o = Acme", "cn=John Smith,o=Acme"},
      {"cn=a,o=x", "cn=a,o=x"},
      {"CN = A , O = X ", "CN=A,O=X"},
      {"cn=a\\,b,o=x", "cn=a\\,b,o=x"},
      {"cn=a\\Tb", "cn=aTb"},
      {"cn = \"a ; b\" ; o=x", "cn=\"a ; b\";o=x"},
      {"cn=a + sn=b", "cn=a+sn=b"},
      {"\n cn=a,\n o=x", "cn=a,o=x"},
      {"", ""},
  };
  for (const DnCase& c : cases) EXPECT_EQ(text(normalizeDn(c.input)), c.normal) << c.input;
  EXPECT_EQ(normalizeDn(nullptr), nullptr);
  EXPECT_EQ(text(normalizeDnUpper(" cn = b, o = x")), "CN=B,O=X");
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = connection.newDList();
    // The values are string literals, so the list is told to copy them and never has to release
    // memory it cannot own.
    for (const char* value : {"A", "B", "C"})
      list->append(const_cast<char*>(value), DLIST_STRING, true);
  }
  void TearDown() override { connection.deleteObject(list); }

  DConnection connection;
  DList* list = nullptr;
};

TEST_F(ListTest, RemoveTheLastMovesTheCursorBack) {
  ASSERT_STREQ(static_cast<char*>(list->getLast()), "C");
  EXPECT_TRUE(list->removeIt());
  EXPECT_EQ(list->size(), 2);
  EXPECT_STREQ(static_cast<char*>(list->getValue()), "B");
  EXPECT_STREQ(static_cast<char*>(list->getLast()), "B");
  EXPECT_EQ(list->getNext(), nullptr);
}

TEST_F(ListTest, InsertAtAndGoTo) {
  EXPECT_TRUE(list->insertAt(0, const_cast<char*>("Z"), DLIST_NONE));
  EXPECT_STREQ(static_cast<char*>(list->getFirst()), "Z");
  EXPECT_EQ(list->size(), 4);
  // With four values the positions run from 0 to 3, so insertAt(4) is refused and adding at the
  // end is left to append.
  EXPECT_FALSE(list->insertAt(4, const_cast<char*>("Y"), DLIST_NONE));
  ASSERT_TRUE(list->goTo(2));
  // A failed goTo must leave the cursor alone: it still stands at 2, which is B in Z, A, B, C.
  EXPECT_FALSE(list->goTo(5));
  EXPECT_EQ(list->isPosition(), 2);
  EXPECT_STREQ(static_cast<char*>(list->getValue()), "B");
}

TEST_F(ListTest, AppendLeavesTheNewValueNext) {
  list->getFirst();
  list->append(const_cast<char*>("D"), DLIST_STRING, true);
  // The cursor stood on A, yet the next value is D and not B: append moves the cursor to just
  // before what it added.
  EXPECT_STREQ(static_cast<char*>(list->getNext()), "D");
}

TEST_F(ListTest, UncopiedTextStaysTheCallers) {
  char* mine = static_cast<char*>(std::malloc(4));
  std::strcpy(mine, "own");
  list->append(mine, DLIST_STRING, false);
  list->getLast();
  list->removeIt();
  EXPECT_STREQ(mine, "own");
  std::free(mine);
}

TEST(ListItem, StringAndBinaryForms) {
  DConnection connection;
  DList* list = connection.newDList();
  // A DLIST_LONG value is four bytes wide, and the block goes to the list without a copy.
  int32_t* number = static_cast<int32_t*>(allocTagged(4));
  *number = 42;
  list->append(number, DLIST_LONG, false);
  unsigned char flag = 1;
  // The flag is a local variable, so the list must take a copy.
  list->append(&flag, DLIST_BOOL, true);
  list->append(makeBinary("a\0b", 3), DLIST_BINARY, false);
  DListItem* item = list->getFirstItem();
  EXPECT_EQ(text(item->stringValue()), "42");
  item = list->getNextItem();
  EXPECT_EQ(item->stringValue(), nullptr);
  EXPECT_EQ(text(item->ToString()), "<bool, TRUE>\n");
  item = list->getNextItem();
  EXPECT_EQ(item->stringValue(), nullptr);
  EXPECT_NE(text(item->ToString()).find("binary type can not be converted to string"),
            std::string::npos);
  Dbinary* binary = item->binaryValue();
  ASSERT_NE(binary, nullptr);
  // The length counts the zero byte in the middle, where a text length would stop at 1.
  EXPECT_EQ(binary->length, 3u);
  freeBinary(binary);
  connection.deleteObject(list);
}

}  // namespace
