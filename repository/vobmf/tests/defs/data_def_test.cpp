// The definition roots: escaped literals, ranges and restrictions.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobmf/number_def.h"
#include "vobmf/range.h"

namespace {

TEST(ScanStringTest, EscapesDecode) {
  const struct {
    std::u16string literal;
    std::u16string decoded;
  } cases[] = {
      {u"\\x41", u"A"},
      {u"\\x12345",
       u"\u1234"
       u"5"},
      {u"\\xg", std::u16string(1, u'\0') + u"g"},
      {u"\\H00e4", u"\u00e4"},
      {u"\\101", u"A"},
      {u"\\177777", u"\uffff"},
      {u"\\200000",
       u"\u2000"
       u"0"},
      {u"\\\\", u"\\"},
      {u"\\q", u"q"},
      {u"a\\\nb", u"ab"},
      {u"\\t\\n\\r\\a\\b\\f\\v", u"\t\n\r\a\b\f\v"},
      {u"plain", u"plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(core_test::utf8(c.literal));
    VobRc rc;
    VobUniString out;
    VobDataDef::scanString(rc, c.literal, out);
    EXPECT_EQ(out.toUString(), c.decoded);
    EXPECT_TRUE(rc.isOk());
  }
}

TEST(ScanStringTest, LoneBackslashAtTheEndIsReported) {
  VobRc rc;
  VobUniString out(u"pre:");
  VobDataDef::scanString(rc, u"abc\\", out);
  EXPECT_EQ(out.toUString(), u"pre:abc");
  EXPECT_EQ(rc.getRc(), 21034);
  EXPECT_STREQ(rc.getMsg(), "Literal ends with a single backslash '\\'");
}

TEST(RangeTest, KindsAndMembership) {
  const VobRange single;
  EXPECT_TRUE(single.isOrdinary() && single.isBounded());
  EXPECT_TRUE(single.includes(1));
  EXPECT_FALSE(single.includes(0) || single.includes(2));

  VobRange open;
  open.setUnbounded(0);
  EXPECT_TRUE(open.includes(0) && open.includes(VobRange::kUnbounded));
  EXPECT_FALSE(open.includes(-1));
  EXPECT_TRUE(open.isUnbounded() && !open.isBounded());

  const VobRange reversed(5, 3);
  EXPECT_EQ(reversed.lbound(), 5);
  EXPECT_TRUE(reversed.isBounded() && !reversed.isOrdinary());
  for (int n : {2, 3, 4, 5, 6}) EXPECT_FALSE(reversed.includes(n)) << n;

  VobRange other;
  other.setUnbounded(0);
  EXPECT_EQ(open, other);
  EXPECT_NE(open, VobRange(0, 5));
  EXPECT_EQ(VobRange(2, 7).print(), "m_impl.lbound()(2) m_impl.ubound()(7) ");
}

TEST(RestrictionTest, ItemsKeepOrderAndCopiesAreIndependent) {
  VobRestriction restriction;
  restriction.addValue(u"A");
  restriction.addPredicate(u"x > 1");
  restriction.addValue(u"A");
  ASSERT_EQ(restriction.list().size(), 3u);
  auto it = restriction.list().begin();
  EXPECT_EQ(*it++, VobRestrictionItem(VobRestrictionItem::VALUE, u"A"));
  EXPECT_EQ(*it++, VobRestrictionItem(VobRestrictionItem::PREDICATE, u"x > 1"));
  EXPECT_EQ(*it, VobRestrictionItem(VobRestrictionItem::VALUE, u"A"));

  VobRestriction copy = restriction;
  copy.addValue(u"B");
  EXPECT_EQ(restriction.list().size(), 3u);
  EXPECT_EQ(copy.list().size(), 4u);
}

}  // namespace

namespace {

struct Counting : VobVisitor {
  void visitDef(const VobDataDef*) override { ++defs; }
  void visitPrimitive(const VobPrimitiveDef* def) override {
    ++primitives;
    VobVisitor::visitPrimitive(def);
  }
  int defs = 0;
  int primitives = 0;
};

TEST(DataDefTest, VisitorFallsBackToTheGeneralKinds) {
  VobCountRef<VobObjectImpl> impl = new VobNumberDefImpl;
  const auto* def = vobPtrCast<VobDataDef>(impl->getPeer());
  ASSERT_NE(def, nullptr);
  EXPECT_NE(vobPtrCast<VobNumberDef>(impl->getPeer()), nullptr);
  EXPECT_EQ(vobPtrCast<VobStringDef>(impl->getPeer()), nullptr);
  EXPECT_EQ(def->typeId(), VOB_DEF_NUMBER);
  EXPECT_TRUE(def->isPrimitiveDef());
  EXPECT_EQ(&def->domain(), &VobDataDefDomain::getInstance());
  EXPECT_EQ(def->print(), "");
  Counting visitor;
  def->accept(visitor);
  EXPECT_EQ(visitor.primitives, 1);
  EXPECT_EQ(visitor.defs, 1);
}

}  // namespace
