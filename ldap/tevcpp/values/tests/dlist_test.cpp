/*
 * Checks how DList moves its cursor when items are removed, inserted or appended, and who owns the
 * values put into it. The fixture gives each of its tests a list of the copied texts A, B and C;
 * the last test builds its own list of number, flag and binary values and reads them back through
 * their items.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tagged_text.h"
#include "tevcpp/dconnection.h"
#include "values/tagged_memory.h"

namespace {

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = connection.newDList();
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
  // B is the last item now, so nothing follows the cursor.
  EXPECT_EQ(list->getNext(), nullptr);
}

TEST_F(ListTest, InsertAtAndGoTo) {
  EXPECT_TRUE(list->insertAt(0, const_cast<char*>("Z"), DLIST_NONE));
  EXPECT_STREQ(static_cast<char*>(list->getFirst()), "Z");
  EXPECT_EQ(list->size(), 4);
  // Four items occupy positions 0 to 3, and position 4 is refused.
  EXPECT_FALSE(list->insertAt(4, const_cast<char*>("Y"), DLIST_NONE));
  ASSERT_TRUE(list->goTo(2));
  EXPECT_FALSE(list->goTo(5));
  // The failed goTo(5) leaves the cursor at 2, which is B in Z, A, B, C.
  EXPECT_EQ(list->isPosition(), 2);
  EXPECT_STREQ(static_cast<char*>(list->getValue()), "B");
}

TEST_F(ListTest, AppendLeavesTheNewValueNext) {
  list->getFirst();
  list->append(const_cast<char*>("D"), DLIST_STRING, true);
  // The cursor stood on A before the append; had it stayed there, this would give B.
  EXPECT_STREQ(static_cast<char*>(list->getNext()), "D");
}

TEST_F(ListTest, UncopiedTextStaysTheCallers) {
  char* mine = static_cast<char*>(std::malloc(4));
  std::strcpy(mine, "own");
  list->append(mine, DLIST_STRING, false);
  list->getLast();
  list->removeIt();
  // The block came from malloc and was not copied, so removing the item must leave it intact for
  // the free below.
  EXPECT_STREQ(mine, "own");
  std::free(mine);
}

TEST(ListItem, StringAndBinaryForms) {
  DConnection connection;
  DList* list = connection.newDList();
  // Given to the list uncopied and not released here, whereas the flag below lives on the stack
  // and has to be copied.
  int32_t* number = static_cast<int32_t*>(allocTagged(4));
  *number = 42;
  list->append(number, DLIST_LONG, false);
  unsigned char flag = 1;
  list->append(&flag, DLIST_BOOL, true);
  // The explicit length 3 keeps the byte after the embedded zero.
  list->append(makeBinary("a\0b", 3), DLIST_BINARY, false);
  DListItem* item = list->getFirstItem();
  EXPECT_EQ(takeTaggedText(item->stringValue()), "42");
  item = list->getNextItem();
  EXPECT_EQ(item->stringValue(), nullptr);
  EXPECT_EQ(takeTaggedText(item->ToString()), "<bool, TRUE>\n");
  item = list->getNextItem();
  EXPECT_EQ(item->stringValue(), nullptr);
  EXPECT_NE(takeTaggedText(item->ToString()).find("binary type can not be converted to string"),
            std::string::npos);
  Dbinary* binary = item->binaryValue();
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(binary->length, 3u);
  // The value returned by binaryValue is released separately from the list.
  freeBinary(binary);
  connection.deleteObject(list);
}

}  // namespace
