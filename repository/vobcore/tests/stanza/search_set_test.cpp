// Search results and the DN comparisons they are sorted and cut with.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "vobcore/stanza/dn_compare.h"
#include "vobcore/stanza/search_set.h"
#include "vobutil/error.h"

namespace {

std::string internalError(const std::function<void()>& call) {
  try {
    call();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), 21020u);
    return error.what();
  }
  return "(nothing raised)";
}

// Whichever form the constructor gets, it converts to the other: the UTF-8 bytes C3 A9 and the
// UTF-16 unit 00E9 are the same letter.
TEST(SearchSetTest, BothDnFormsAreSetTogether) {
  const VobSearchSet narrow(std::string("cn=\xC3\xA9t\xC3\xA9,dc=X"));
  EXPECT_EQ(narrow.getDnUnicode(), u"cn=\u00E9t\u00E9,dc=X");
  const VobSearchSet wide(std::u16string(u"cn=\u00E9,dc=X"));
  EXPECT_EQ(wide.getDn(), "cn=\xC3\xA9,dc=X");
}

// Names are compared with case here, unlike those of a free form: CN is a name of its own, so cn
// counts 2 out of 3 pairs. Equal names stay next to each other in the order added.
TEST(SearchSetTest, PairsKeepOrderAndGetReturnsTheFirst) {
  VobSearchSet set;
  set.add("cn", u"first");
  set.add("cn", u"second");
  set.add("CN", u"other");
  EXPECT_EQ(set.count("cn"), 2u);
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.get("cn"), std::make_pair(true, std::u16string(u"first")));
  EXPECT_EQ(set.get("sn"), std::make_pair(false, std::u16string()));
  EXPECT_EQ(set.count("sn"), 0u);
  EXPECT_EQ(set.find("sn"), set.end());
  EXPECT_EQ(std::next(set.find("cn"))->second, u"second");
}

// The backslash goes when the name is read, not when it is added. A set without cn raises an
// error, so callers must have requested that attribute.
TEST(SearchSetTest, CommonNameLosesItsEscapes) {
  VobSearchSet set;
  set.add("cn", u"a\\,b");
  EXPECT_EQ(set.getCn(), u"a,b");
  EXPECT_EQ(internalError([] { VobSearchSet().getCn(); }), "Internal error: val.first");
}

// A copy with the same DN is still unequal to its source. Exactly one of a < b and b < a holds, so
// distinct objects have an order even when their contents agree.
TEST(SearchSetTest, EqualityIsIdentity) {
  const VobSearchSet a(std::string("dc=X"));
  const VobSearchSet b(a);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(b.getDn(), "dc=X");
  EXPECT_NE(a < b, b < a);
}

struct CharCase {
  char16_t a;
  char16_t b;
  int compare;
};

// The pairs [ and {, @ and `, and the two accented letters lie 32 apart, just as A and a do.
// Folding by that bit alone would make them equal; only A to Z may fold.
TEST(DnCompareTest, OnlyAsciiCapitalsFold) {
  const CharCase cases[] = {{u'A', u'a', 0},  {u'Z', u'z', 0},      {u'a', u'b', -1},
                            {u'B', u'a', 1},  {u'[', u'{', -1},     {u'\u00C9', u'\u00E9', -1},
                            {u'@', u'`', -1}, {u'z', u'\u0080', -1}};
  for (const CharCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.a));
    EXPECT_EQ(VobDnCharLess::compare(c.a, c.b), c.compare);
    EXPECT_EQ(VobDnCharEqual()(c.a, c.b), c.compare == 0);
    EXPECT_EQ(VobDnCharLess()(c.a, c.b), c.compare < 0);
  }
}

// The base is matched from the end, ignoring ASCII case, and what precedes it is returned with its
// comma. A DN that differs within the base, or is shorter than it, raises an error.
TEST(DnCompareTest, StripBaseDnKeepsTheComma) {
  EXPECT_EQ(vobStripBaseDn(u"cn=a,dc=X,o=r", u"DC=x,O=R"), u"cn=a,");
  EXPECT_EQ(vobStripBaseDn(u"dc=X,o=r", u"dc=X,o=r"), u"");
  for (const char16_t* dn : {u"cn=a,dc=Y,o=r", u"o=r"}) {
    EXPECT_EQ(internalError([&] { vobStripBaseDn(dn, u"dc=X,o=r"); }),
              "Internal error: r.first == baseDn.rend()");
  }
}

}  // namespace
