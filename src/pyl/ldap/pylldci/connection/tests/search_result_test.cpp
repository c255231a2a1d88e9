// Search results over flat-file objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pylldci/connection/pyl_search_result.h"
#include "pylldci/flat_file/ff_object.h"
#include "store_test_support.h"
#include "vela_test/self_assign.h"

namespace {

using pylldci_test::texts;

// Builds small flat-file objects and checks how a search result presents them as CN and DN arrays
// and by position. The fixture owns the objects and passes plain pointers to them in a list, from
// which UpdateSearchResult fills the result. One object has no cn, which shows how gaps are
// handled, and the copy test destroys the objects to prove that a result does not depend on them.
std::unique_ptr<FFObject> object(const char* dn, const char* cn) {
  auto o = std::make_unique<FFObject>();
  o->AddAttribute(nullptr, new FFAttribute("dn", dn));
  o->AddAttribute(nullptr, new FFAttribute("objectclass", "top"));
  if (cn) o->AddAttribute(nullptr, new FFAttribute("cn", cn));
  return o;
}

class FileSearchResult : public testing::Test {
 protected:
  void SetUp() override {
    objects_.push_back(object("cn=a,dc=x", "a"));
    objects_.push_back(object("sn=b,dc=x", nullptr));
    objects_.push_back(object("cn=c,dc=x", "c"));
    FFObjectLList list;
    for (auto& o : objects_) list.append(o.get());
    result_.UpdateSearchResult(list);
  }
  std::vector<std::unique_ptr<FFObject>> objects_;
  LdapSearchResult result_;
};

TEST(SearchResult, WithoutSearchCountsNothing) {
  LdapSearchResult result;
  EXPECT_EQ(result.CountEntries(), 0);
  // Before any search the arrays are null; after an empty search, as in the next test, there is an
  // array holding just its closing null.
  EXPECT_EQ(result.getCNs(), nullptr);
  EXPECT_EQ(result.getDNs(), nullptr);
  EXPECT_TRUE(result[0].isNULL());
}

TEST(SearchResult, EmptyFileSearchGivesAnEmptyArray) {
  LdapSearchResult result;
  result.UpdateSearchResult(FFObjectLList());
  char** cns = result.getCNs();
  ASSERT_NE(cns, nullptr);
  EXPECT_EQ(cns[0], nullptr);
}

TEST_F(FileSearchResult, ArraysKeepOneSlotPerEntry) {
  EXPECT_EQ(result_.CountEntries(), 3);
  // The entry without a cn keeps its slot as an empty string, so index 1 means the same entry in
  // both arrays.
  EXPECT_EQ(texts(result_.getCNs()), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(texts(result_.getDNs()),
            (std::vector<std::string>{"cn=a,dc=x", "sn=b,dc=x", "cn=c,dc=x"}));
}

TEST_F(FileSearchResult, PositionsOutsideGiveEmptyEntries) {
  EXPECT_STREQ(result_[2].getDN(), "cn=c,dc=x");
  // With three entries, 3 is the first position past the end and -1 lies before the start.
  for (int position : {3, 5, -1}) EXPECT_TRUE(result_[position].isNULL()) << position;
  EXPECT_STREQ(result_[0].getObjectclass(), "top");
}

TEST_F(FileSearchResult, CopiesAreSnapshots) {
  LdapSearchResult copy(result_);
  // Both the objects and the source result are gone before the copy is read, so the copy must hold
  // its own data.
  objects_.clear();
  result_ = LdapSearchResult();
  EXPECT_EQ(copy.CountEntries(), 3);
  EXPECT_STREQ(copy[1].getDN(), "sn=b,dc=x");
  vela_test::assignToItself(copy);
  EXPECT_EQ(copy.CountEntries(), 3);
}

}  // namespace
