#include "pylldci/entry_model/pyl_attrib_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

int rows(const pylAttrVersion* table) {
  int n = 0;
  for (const pylAttrRow* r = table->first(); r; r = r->next()) ++n;
  return n;
}

TEST(AttribTables, TablesByType) {
  struct Case {
    int type;
    int rows;
    const char* first;
  };
  const Case cases[] = {
      {0, 3, "cn"},
      {19, 3, "cn"},
      {21, 3, "cn"},
      {-4, 3, "cn"},
      {1, 4, "routeentry"},
      {2, 5, "element"},
      {3, 26, "availability"},
      {4, 25, "availability"},
      {5, 6, "encryption"},
      {6, 22, "etecontrol"},
      {7, 3, "bridge"},
      {8, 3, "locationstyle"},
      {9, 5, "audit"},
      {10, 3, "transformation"},
      {11, 10, "actions"},
      {12, 22, "requestopts"},
      {13, 7, "responseopts"},
      {14, 1, "entry"},
      {15, 9, "workq"},
      {16, 9, "businesscomponent"},
      {17, 8, "clientgroup"},
      {18, 3, "replicatype"},
      {20, 41, "mqqmgr"},
  };
  int total = 0;
  for (const Case& c : cases) {
    const pylAttrVersion* table = pylAttribTableFor(static_cast<pylEntryType>(c.type));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(rows(table), c.rows) << c.type;
    EXPECT_STREQ(table->first()->name(), c.first) << c.type;
    if (c.type >= 1 && c.type <= 20 && c.type != 19) total += c.rows;
  }
  EXPECT_EQ(total + 3, 215);
}

TEST(AttribTables, RowsToNote) {
  const pylAttrRow* pubsubopts = pylAttribTableFor(pylETPutProfile)->find(21);
  ASSERT_NE(pubsubopts, nullptr);
  EXPECT_STREQ(pubsubopts->name(), "pubsubopts");
  EXPECT_STREQ(pubsubopts->defaultValue(), "none");
  const pylAttrRow* machine = pylAttribTableFor(pylETStartup)->find(2);
  EXPECT_TRUE(machine->required());
  EXPECT_TRUE(pylAttribTableFor(pylETStartup)->find(0)->multiValued());
  EXPECT_TRUE(pylAttribTableFor(pylETBusinessComponent)->find(3)->multiValued());
  EXPECT_FALSE(pylAttribTableFor(pylETClient)->find(21)->multiValued());
  EXPECT_STREQ(pylAttribTableFor(pylETNode)->find(19)->defaultValue(), "");
  const pylAttrRow* version = pylAttribTableFor(pylETBase)->find(2);
  EXPECT_EQ(version->release(), 150);
  EXPECT_STREQ(version->defaultValue(), "200");
  EXPECT_EQ(pylAttribTableFor(pylETBase)->find(1)->defaultValue(), nullptr);
  EXPECT_EQ(pylAttribTableFor(pylETBase)->find(3), nullptr);
}

TEST(AttribTables, AttributeNames) {
  EXPECT_STREQ(pylAttribNameFor(static_cast<pylAttributeType>(32)), "description");
  EXPECT_STREQ(pylAttribNameFor(static_cast<pylAttributeType>(1)), "authorization");
  EXPECT_STREQ(pylAttribNameFor(static_cast<pylAttributeType>(174)), "connidletimeout");
  EXPECT_EQ(pylAttribNameFor(static_cast<pylAttributeType>(0)), nullptr);
  EXPECT_EQ(pylAttribNameFor(static_cast<pylAttributeType>(175)), nullptr);
  EXPECT_EQ(pylAttribNameFor(static_cast<pylAttributeType>(-1)), nullptr);
}

TEST(AttribTables, FreeIsHarmless) {
  const pylAttrVersion* before = pylAttribTableFor(pylETNode);
  pylAttribTablesFree();
  EXPECT_EQ(pylAttribTableFor(pylETNode), before);
  EXPECT_STREQ(before->find(40)->name(), "connidletimeout");
}

TEST(AttribTables, StoreAndFind) {
  pylAttrVersion table;
  EXPECT_EQ(table.store(0, nullptr, 100, false, false, "x"), nullptr);
  const pylAttrRow* row = table.store(0, "a", 100, true, false, nullptr);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->defaultValue(), nullptr);
  table.store(0, "b", 100, false, false, nullptr);
  EXPECT_EQ(table.find(0), row);
  EXPECT_EQ(table.last()->previous(), row);
}

TEST(AttribTables, FirstUseFromManyThreads) {
  std::vector<std::thread> threads;
  std::vector<const pylAttrVersion*> seen(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &seen] {
      seen[t] = pylAttribTableFor(static_cast<pylEntryType>(t + 1));
      EXPECT_NE(pylAttribNameFor(static_cast<pylAttributeType>(t + 1)), nullptr);
    });
  for (auto& t : threads) t.join();
  std::set<const pylAttrVersion*> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct.size(), 8u);
}

}  // namespace
