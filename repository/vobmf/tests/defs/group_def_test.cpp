// Groups, their items and inline item definitions; variants.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/inline_id.h"
#include "vobmf/primitive_def.h"

namespace {

using core_test::raised;
using core_test::utf8;
using G = VobGroupDefScope;

VobId format(const char16_t* text) { return VobDataDefDomain::getInstance().parseId(text); }

VobGroupItem itemOf(const char16_t* definition, const char16_t* name = nullptr) {
  VobGroupItemImpl impl{VobDataDefRef(format(definition))};
  if (name) impl.setName(name);
  return VobGroupItem(impl);
}

TEST(GroupDefTest, NewGroupDefaults) {
  const VobGroupDefImpl group;
  EXPECT_EQ(group.type().value(), G::IMPLIED);
  EXPECT_EQ(group.order().value(), G::ORDERED);
  EXPECT_EQ(group.align().value(), G::ALIGN_DEFAULT);
  EXPECT_EQ(group.delimiterPosition().value(), G::BETWEEN);
  EXPECT_FALSE(group.type().hasValue() || group.order().hasValue() || group.align().hasValue() ||
               group.delimiterPosition().hasValue());
  EXPECT_TRUE(group.isRawDef() && group.allowsByteOrder() && group.allowsCodepage());
  EXPECT_EQ(group.typeId(), VOB_DEF_GROUP);
}

TEST(GroupDefTest, SetDelimited) {
  VobGroupDefImpl group;
  group.setDelimited(G::AFTER, VobSyntaxObject(VobSyntaxObjectImpl(u",")));
  EXPECT_EQ(group.type().value(), G::DELIMITED);
  EXPECT_EQ(group.delimiterPosition().value(), G::AFTER);
  EXPECT_TRUE(group.type().hasValue() && group.delimiterPosition().hasValue() &&
              group.delimiter().hasValue());
  EXPECT_EQ(group.delimiter().value().value().value(), u",");
}

TEST(GroupDefTest, ItemsByNameAndPosition) {
  VobGroupDefImpl group;
  group.setId(format(u"ns1:record"));
  group.addItem(itemOf(u"ns1:amount"));
  group.addItem(itemOf(u"ns1:text", u"note"));
  EXPECT_EQ(group.numItems(), 2u);
  EXPECT_EQ(group.findItemIndex(u"amount"), 0u);
  EXPECT_EQ(group.findItemIndex(u"note"), 1u);
  EXPECT_EQ(group.findItemIndex(u"text"), VobGroupDefImpl::kNoItem);
  EXPECT_EQ(raised([&] { group.findItem(u"text"); }), "21008: text");
  EXPECT_EQ(raised([&] { group.itemAt(2); }), "21026: 'record', 2");
  EXPECT_EQ(raised([&] { group.addItem(itemOf(u"ns1:other", u"amount")); }),
            "21007: Duplicated group item: amount");
  EXPECT_EQ(group.numItems(), 2u);
  group.removeItems();
  group.addItem(itemOf(u"ns1:amount"));
  EXPECT_EQ(group.numItems(), 1u);
}

TEST(GroupDefTest, ItemCardinalityAndUnsupportedCalls) {
  VobGroupItemImpl item;
  EXPECT_EQ(item.cardinality().value(), VobRange(1));
  EXPECT_TRUE(item.cardinality().hasDefault());
  item.setCardinality(VobRange(0, 5), VobGroupItemRef(u"count"));
  EXPECT_TRUE(item.cardinalityItem().hasValue());
  item.setCardinality(VobRange(2));
  EXPECT_TRUE(item.cardinalityItem().hasDefault());
  EXPECT_EQ(item.cardinalityItem().value().name(), u"");
  EXPECT_EQ(raised([&] { (void)(item == item); }),
            "21021: Unsupported API call: (VobGroupItemImpl::operator == ())");
}

TEST(GroupDefTest, InlineItemDefinitionsAreNamedAndSelected) {
  VobCountRef<VobObjectImpl> groupImpl = new VobGroupDefImpl;
  auto& group = static_cast<VobGroupDefImpl&>(*groupImpl);
  group.setId(format(u"ns1:record"));
  VobCountRef<VobObjectImpl> inlined = new VobStringDefImpl;
  VobGroupItemImpl impl{VobDataDefRef(static_cast<VobDataDefImpl*>(inlined.get()))};
  impl.setName(u"inner");
  group.addItem(itemOf(u"ns1:first"));
  group.addItem(VobGroupItem(impl));
  EXPECT_EQ(utf8(inlined->id().toString()), "$__item1$");

  const VobId id = format(u"ns1:record.$__item1$");
  EXPECT_EQ(VobIdImpl::get(id)->select(groupImpl.get()), inlined.get());
  const std::string text =
      raised([&] { VobIdImpl::get(format(u"ns1:record.$__item0$"))->select(groupImpl.get()); });
  EXPECT_EQ(text, "21003: Unknown inline component: '$__item0$', search context: 'ns1:record'");
}

TEST(GroupDefTest, InlineSyntaxPrimitivesAreSelectedBySlot) {
  VobCountRef<VobObjectImpl> fieldImpl = new VobStringDefImpl;
  auto& field = static_cast<VobStringDefImpl&>(*fieldImpl);
  field.setId(format(u"ns1:field"));
  VobCountRef<VobObjectImpl> length = new VobStringDefImpl;
  field.setLength(VobSyntaxObject(
      VobSyntaxObjectImpl(VobPrimitiveDefRef(static_cast<VobDataDefImpl*>(length.get())))));
  EXPECT_EQ(VobIdImpl::get(format(u"ns1:field.$__len$"))->select(fieldImpl.get()), length.get());
  EXPECT_EQ(raised([&] {
              VobIdImpl::get(format(u"ns1:field.$__delim$"))->select(fieldImpl.get());
            }).substr(0, 6),
            "21003:");
  VobCountRef<VobObjectImpl> group = new VobGroupDefImpl;
  EXPECT_EQ(
      raised([&] { VobIdImpl::get(format(u"ns1:g.$__pad$"))->select(group.get()); }).substr(0, 6),
      "21003:");
}

TEST(VariantDefTest, AlternativesInOrder) {
  VobVariantDefImpl variant;
  variant.addType(VobDataDefRef(format(u"ns1:a")));
  variant.addType(VobDataDefRef(format(u"ns1:b")));
  variant.insertType(VobDataDefRef(format(u"ns1:c")), variant.numTypes());
  variant.removeType(0);
  ASSERT_EQ(variant.numTypes(), 2u);
  EXPECT_EQ(utf8(variant.typeAt(0).idRef().name()), "b");
  EXPECT_EQ(utf8(variant.typeAt(1).idRef().name()), "c");
  EXPECT_TRUE(variant.isRawDef());
  EXPECT_FALSE(variant.isPrimitiveDef());
  EXPECT_EQ(variant.typeId(), VOB_DEF_VARIANT);
}

}  // namespace
