#include "pylldci/entry_model/pyl_attrib_list.h"
#include "vela_test/self_assign.h"

#include <gtest/gtest.h>

#include "flat_file_fakes.h"

#include <string>
#include <vector>

namespace {

using pylldci_test::FakeFlatFileAttribute;

std::vector<std::string> valuesOf(const pylAttribList& list, const char* name) {
  std::vector<std::string> out;
  for (int i = 0; const pylAttribListEntry* e = list.find(name, i); ++i)
    out.emplace_back(e->value());
  return out;
}

std::vector<std::string> order(const pylAttribList& list) {
  std::vector<std::string> out;
  for (const pylAttribListEntry* e = list.head(); e; e = e->next())
    out.push_back(std::string(e->attribute()) + "=" + e->value());
  return out;
}

TEST(AttribList, StoreAppendsAndLinks) {
  pylAttribList list;
  pylAttribListEntry* a = list.store("cn", "x");
  EXPECT_EQ(list.head(), a);
  EXPECT_EQ(list.tail(), a);
  list.store("sn", "y");
  pylAttribListEntry* c = list.store("cn", "z");
  EXPECT_EQ(list.tail(), c);
  EXPECT_EQ(order(list), (std::vector<std::string>{"cn=x", "sn=y", "cn=z"}));
  EXPECT_EQ(list.store(nullptr, "v"), nullptr);
  EXPECT_EQ(list.store("n", nullptr), nullptr);
  EXPECT_EQ(list.countEntries(), 3);
  EXPECT_EQ(list.numUnknowns(), 3);
}

TEST(AttribList, FindCountsIgnoringCase) {
  pylAttribList list;
  list.store("cn", "first");
  list.store("sn", "s");
  list.store("cn", "second");
  ASSERT_NE(list.find("CN", 1), nullptr);
  EXPECT_STREQ(list.find("CN", 1)->value(), "second");
  EXPECT_EQ(list.find("cn", -1), nullptr);
  EXPECT_EQ(list.find("cn", 2), nullptr);
  EXPECT_EQ(list.find("c", 0), nullptr);
  EXPECT_EQ(list.count("Cn"), 2);
  EXPECT_EQ(list.count(nullptr), 0);
}

TEST(AttribList, InsertAfterUpdateRemove) {
  pylAttribList list;
  pylAttribListEntry* a = list.store("m", "1");
  list.store("x", "2");
  list.insertAfter(a, "m", "1b");
  EXPECT_EQ(order(list), (std::vector<std::string>{"m=1", "m=1b", "x=2"}));
  list.insertAfter(list.tail(), "y", "3");
  EXPECT_STREQ(list.tail()->attribute(), "y");
  EXPECT_EQ(list.insertAfter(nullptr, "a", "b"), nullptr);

  uint64_t before = list.changeCount();
  EXPECT_TRUE(list.update(a, a->value()));  // own text: nothing freed or changed
  EXPECT_EQ(list.changeCount(), before);
  EXPECT_TRUE(list.update(a, "new"));
  EXPECT_STREQ(a->value(), "new");
  EXPECT_GT(list.changeCount(), before);

  EXPECT_TRUE(list.remove(list.head()));
  EXPECT_TRUE(list.remove(list.tail()));
  EXPECT_EQ(order(list), (std::vector<std::string>{"m=1b", "x=2"}));
  EXPECT_FALSE(list.remove(nullptr));
}

TEST(AttribList, CopyIsDeepAndKeepsKnownMarks) {
  pylAttribList list;
  list.store("a", "1")->setKnown();
  list.store("b", "2");
  pylAttribList copy(list);
  list.update(list.head(), "changed");
  EXPECT_STREQ(copy.head()->value(), "1");
  EXPECT_TRUE(copy.head()->isKnown());
  EXPECT_EQ(copy.numUnknowns(), 1);
  vela_test::assignToItself(copy);
  EXPECT_EQ(copy.countEntries(), 2);
}

TEST(AttribList, EntryEqualityFoldsNameCaseOnly) {
  pylAttribListEntry a("ObjectClass", "top"), b("objectclass", "top"), c("objectclass", "Top");
  EXPECT_TRUE(a == &b);
  EXPECT_FALSE(b == &c);
  pylAttribListEntry fresh;
  EXPECT_FALSE(fresh.isKnown());
}

TEST(AttribList, Sorts) {
  struct Case {
    const char* name;
    std::vector<const char*> values;
    bool numeric;
    bool result;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"text", {"b", "A", "c"}, false, true, {"A", "b", "c"}},
      {"prefix first", {"abc", "ab"}, false, true, {"ab", "abc"}},
      {"numbers", {"10", "9", "100"}, true, true, {"9", "10", "100"}},
      {"saturated", {"99999999999", "5"}, true, true, {"5", "99999999999"}},
      {"not a number", {"10", "x1"}, true, false, {"10", "x1"}},
      {"single value", {"b"}, false, false, {"b"}},
  };
  for (const Case& c : cases) {
    pylAttribList list;
    list.store("other", "zz");
    for (const char* v : c.values) list.store("v", v);
    list.store("vx", "0");  // a longer name is not part of the run
    bool result = c.numeric ? list.sortSomeNumerically("V") : list.sortSome("V");
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(valuesOf(list, "v"), c.expected) << c.name;
    EXPECT_STREQ(list.head()->value(), "zz") << c.name;
    EXPECT_STREQ(list.tail()->value(), "0") << c.name;
  }
}

TEST(AttribList, SortKeepsOtherNamesInPlace) {
  pylAttribList list;
  list.store("v", "c");
  list.store("w", "middle");
  list.store("v", "a");
  EXPECT_TRUE(list.sortSome("v"));
  EXPECT_EQ(order(list), (std::vector<std::string>{"v=a", "w=middle", "v=c"}));
}

TEST(AttribList, FlatFileChainDropsDnAndParentAfterFirst) {
  FakeFlatFileAttribute p{">p", "o=x", nullptr};
  FakeFlatFileAttribute cn{"cn", "a", &p};
  FakeFlatFileAttribute dn{"DN", "cn=a,o=x", &cn};
  FakeFlatFileAttribute first{"dn", "kept", &dn};
  pylAttribList list;
  list.appendFlatFileChain(&first);
  EXPECT_EQ(order(list), (std::vector<std::string>{"dn=kept", "cn=a"}));
  pylAttribList empty;
  empty.appendFlatFileChain<FakeFlatFileAttribute>(nullptr);
  EXPECT_TRUE(empty.isNULL());
}

TEST(AttribList, DisplayMasksSecrets) {
  pylAttribList list;
  list.store("cn", "visible");
  list.store("velaPassword", "hunter2");
  testing::internal::CaptureStdout();
  list.Display();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n      Attribute Name: cn,\n      Attribute Value: visible\n"),
            std::string::npos);
  EXPECT_EQ(out.find("hunter2"), std::string::npos);
}

}  // namespace
