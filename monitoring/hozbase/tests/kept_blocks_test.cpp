// A class over kept blocks makes its next objects in the memory of those
// deleted before, also of those another thread deleted, and every object
// is built afresh.
#include "hozbase/kept_blocks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace hoz {
namespace {

struct Counted {
  explicit Counted(int v) : value(v) { ++alive; }
  ~Counted() { --alive; }
  HOZ_KEPT_BLOCKS(Counted)
  static int alive;
  int value;
  std::string text = "fresh";
};
int Counted::alive = 0;

TEST(KeptBlocks, ADeletedObjectsMemoryMakesTheNextOneBuiltAfresh) {
  auto* first = new (std::nothrow) Counted(1);
  ASSERT_NE(first, nullptr);
  first->text = "a text long enough to live outside the object itself";
  delete first;
  EXPECT_EQ(Counted::alive, 0);
  auto* again = new (std::nothrow) Counted(2);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->value, 2);
  EXPECT_EQ(again->text, "fresh");
  EXPECT_EQ(Counted::alive, 1);
  delete again;
}

TEST(KeptBlocks, ObjectsDeletedOnAnotherThreadAreMadeAgainHere) {
  constexpr size_t kObjects = 200;
  std::vector<Counted*> objects;
  for (size_t i = 0; i < kObjects; ++i) objects.push_back(new (std::nothrow) Counted(3));
  const std::set<Counted*> deleted(objects.begin(), objects.end());
  ASSERT_EQ(deleted.size(), kObjects);
  std::thread other([&] {
    for (Counted* object : objects) delete object;
  });
  other.join();
  EXPECT_EQ(Counted::alive, 0);
  // This thread's own shelf may hold blocks of its own first.
  objects.clear();
  size_t again = 0;
  for (size_t i = 0; i < kObjects + 2 * KeptStore<Counted, Counted>::kBatch; ++i) {
    objects.push_back(new (std::nothrow) Counted(4));
    again += deleted.count(objects.back());
  }
  EXPECT_EQ(again, kObjects);
  for (Counted* object : objects) delete object;
}

TEST(KeptBlocks, MoreObjectsThanAreKeptAreAllMadeAndDeleted) {
  std::vector<Counted*> objects;
  for (int i = 0; i < 3000; ++i) {
    objects.push_back(new (std::nothrow) Counted(i));
    ASSERT_NE(objects.back(), nullptr);
  }
  EXPECT_EQ(Counted::alive, 3000);
  for (Counted* object : objects) delete object;
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace hoz
