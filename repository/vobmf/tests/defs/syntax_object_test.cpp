// Syntax objects and their slots.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/primitive_def.h"
#include "vobmf/syntax_object.h"

namespace {

using core_test::raised;
using core_test::utf8;
using Scope = VobSyntaxObjectScope;

TEST(SyntaxObjectTest, DefaultHasNoTypeAndAnUnsetValue) {
  const VobSyntaxObject object;
  EXPECT_EQ(object.type(), Scope::NONE);
  EXPECT_TRUE(object.value().hasDefault());
  EXPECT_EQ(raised([&] { object.primitiveRef(); }),
            "21021: Precondition failed: m_type == PRIMITIVE_REF");
  EXPECT_EQ(raised([&] { object.itemRef(); }), "21021: Precondition failed: m_type == ITEM_REF");
  EXPECT_EQ(object.print(), "m_type(0) m_value(?) ");
}

TEST(SyntaxObjectTest, OnlyLiteralKindsTakeAText) {
  EXPECT_EQ(raised([] { VobSyntaxObjectImpl(u"x", Scope::ITEM_REF); }),
            "21021: Precondition failed: m_type == BINARY || m_type == CHARACTER");
  const VobSyntaxObject item(VobSyntaxObjectImpl{VobGroupItemRef(u"len")});
  EXPECT_EQ(raised([&] { item.value(); }), "21021: Precondition failed: m_type != ITEM_REF");
  EXPECT_EQ(utf8(item.itemRef().name()), "len");
}

TEST(SyntaxObjectTest, Equality) {
  const VobSyntaxObject a(VobSyntaxObjectImpl{u","});
  const VobSyntaxObject b(VobSyntaxObjectImpl{u","});
  const VobSyntaxObject binary(VobSyntaxObjectImpl(u",", Scope::BINARY));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == binary);
  const VobId fmt = VobDataDefDomain::getInstance().parseId(u"ns1:len");
  const VobSyntaxObject ref1(VobSyntaxObjectImpl{VobPrimitiveDefRef(fmt), u"4"});
  const VobSyntaxObject ref2(VobSyntaxObjectImpl{VobPrimitiveDefRef(fmt), u"4"});
  const VobSyntaxObject ref3(VobSyntaxObjectImpl{VobPrimitiveDefRef(fmt), u"5"});
  EXPECT_TRUE(ref1 == ref2);
  EXPECT_FALSE(ref1 == ref3);
  EXPECT_FALSE(VobSyntaxObject(VobSyntaxObjectImpl{VobGroupItemRef(u"a")}) ==
               VobSyntaxObject(VobSyntaxObjectImpl{VobGroupItemRef(u"b")}));
  EXPECT_EQ(vobPrint(Scope::CHARACTER), "VALUE");
  EXPECT_EQ(vobPrint(Scope::ITEM_REF), "ITEM_REF");
}

TEST(SyntaxObjectTest, CopiesAreIndependent) {
  VobSyntaxObject original(VobSyntaxObjectImpl{u"a"});
  VobSyntaxObject copy = original;
  copy = VobSyntaxObject(VobSyntaxObjectImpl{u"b"});
  EXPECT_EQ(utf8(original.value().value()), "a");
  EXPECT_EQ(utf8(copy.value().value()), "b");
}

TEST(SyntaxObjectSlotTest, InlinePrimitiveIsNamedAfterTheSlot) {
  VobCountRef<VobObjectImpl> inlined = new VobStringDefImpl;
  inlined->setId(VobDataDefDomain::getInstance().parseId(u"ns1:before"));
  VobSyntaxObjectSlot pad(VOBMF_SOTYPE_PAD);
  pad = VobSyntaxObjectImpl{VobPrimitiveDefRef(static_cast<VobDataDefImpl*>(inlined.get()))};
  EXPECT_TRUE(pad.hasValue());
  EXPECT_EQ(utf8(inlined->id().toString()), "$__pad$");
  EXPECT_TRUE(inlined->id().scope().isNull());
  std::vector<VobRefImpl*> refs;
  VobSyntaxObject held = pad.value();
  held.impl().getRefs(refs);
  EXPECT_EQ(refs.size(), 1u);

  // A reference by identifier renames nothing.
  VobCountRef<VobObjectImpl> other = new VobStringDefImpl;
  other->setId(VobDataDefDomain::getInstance().parseId(u"ns1:keep"));
  VobSyntaxObjectSlot length(VOBMF_SOTYPE_LENGTH);
  length = VobSyntaxObjectImpl{VobPrimitiveDefRef(other->id())};
  EXPECT_EQ(utf8(other->id().toString()), "ns1:keep");
  // An unset holder renames nothing either.
  VobSyntaxObjectSlot tag(VOBMF_SOTYPE_TAG);
  tag = VobTypeHolder<VobSyntaxObject>();
  EXPECT_TRUE(tag.hasDefault());
}

}  // namespace
