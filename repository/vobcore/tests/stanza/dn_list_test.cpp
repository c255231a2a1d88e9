// Search results sorted by reversed DN and selected by container.
#include <gtest/gtest.h>

#include "tests/core_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/dn_list.h"
#include "vobcore/stanza/search_set.h"

namespace {

// A DN's place among the arguments becomes the index that VobDnList reports for it.
VobSearchSetList results(std::initializer_list<const char*> dns) {
  VobSearchSetList list;
  for (const char* dn : dns) list.emplace_back(std::string(dn));
  return list;
}

// element is read only while found is true, so an exhausted range ends the walk.
std::vector<std::string> walk(VobDnList::Range range) {
  std::vector<std::string> found;
  for (auto value = range.nextElement(); value.found; value = range.nextElement())
    found.push_back(value.element.dn);
  return found;
}

// Comparison runs from the last character back. dc=X is the tail of two other DNs and so sorts
// before them, while cn=a,dc=Y comes last because x and y already differ at the first step.
// CN=A,DC=X was passed second, so it keeps index 1 and its own capitals after the sort.
TEST(DnListTest, SortsByReversedDnIgnoringAsciiCase) {
  const VobDnList list(results({"cn=b,dc=X", "CN=A,DC=X", "dc=X", "cn=a,dc=Y"}));
  ASSERT_EQ(list.elements().size(), 4u);
  EXPECT_EQ(list.elements()[0].dn, "dc=X");
  EXPECT_EQ(list.elements()[1].dn, "CN=A,DC=X");
  EXPECT_EQ(list.elements()[1].index, 1u);
  EXPECT_EQ(list.elements()[2].dn, "cn=b,dc=X");
  EXPECT_EQ(list.elements()[3].dn, "cn=a,dc=Y");
}

// Entries that compare equal are not merged: the index is what still tells which search result
// each one came from.
TEST(DnListTest, KeepsDuplicatesWithTheirOwnIndexes) {
  const VobDnList list(results({"cn=a,o=r", "cn=a,o=r"}));
  ASSERT_EQ(list.elements().size(), 2u);
  EXPECT_NE(list.elements()[0].index, list.elements()[1].index);
}

// Of the five DNs, one lies a level too deep (dc=Sub), one belongs to cn=M and one is the
// namespace entry above the container. The escaped comma in cn=b\,c does not count as a further
// level. The matches come out in sorted order, not in the order given.
TEST(DnListTest, SelectKeepsDirectChildrenOfTheContainer) {
  const VobId scope = VobNamespaceDomain::getInstance().parseId(u":N");
  const VobDnList list(results({"cn=x,dc=Sub,dc=MessageFormat,dc=Metadata,cn=N,dc=Namespace,o=r",
                                "cn=b\\,c,dc=MessageFormat,dc=Metadata,cn=N,dc=Namespace,o=r",
                                "cn=a,dc=MessageFormat,dc=Metadata,cn=N,dc=Namespace,o=r",
                                "cn=a,dc=MessageFormat,dc=Metadata,cn=M,dc=Namespace,o=r",
                                "cn=N,dc=Namespace,o=r"}));
  const auto found = walk(list.select(scope, core_test::formatDomain(), u"o=r"));
  EXPECT_EQ(found, (std::vector<std::string>{
                       "cn=a,dc=MessageFormat,dc=Metadata,cn=N,dc=Namespace,o=r",
                       "cn=b\\,c,dc=MessageFormat,dc=Metadata,cn=N,dc=Namespace,o=r"}));
}

TEST(DnListTest, SelectWithoutMatchesIsEmpty) {
  const VobId scope = VobNamespaceDomain::getInstance().parseId(u":N");
  const VobDnList list(results({"cn=a,o=other"}));
  VobDnList::Range range = list.select(scope, core_test::formatDomain(), u"o=r");
  EXPECT_FALSE(range.nextElement().found);
  // The temporary list lives until the end of the full expression, so the range is read while its
  // list still exists.
  EXPECT_FALSE(
      VobDnList(results({})).select(scope, core_test::formatDomain(), u"o=r").nextElement().found);
}

// A DN that is the tail of the other sorts first, which needs a stop at the start of the shorter
// one: o=r against cn=a,o=r runs out after three characters.
TEST(DnListTest, CompareReversedNeverReadsBeforeTheStart) {
  EXPECT_EQ(VobDnList::compareReversed("", ""), 0);
  EXPECT_LT(VobDnList::compareReversed("o=r", "cn=a,o=r"), 0);
  EXPECT_GT(VobDnList::compareReversed("cn=a,o=r", "o=r"), 0);
  EXPECT_EQ(VobDnList::compareReversed("CN=A", "cn=a"), 0);
  // Bytes from 128 up sort above ASCII.
  EXPECT_GT(VobDnList::compareReversed("\xc3\xa9", "z"), 0);
}

}  // namespace
