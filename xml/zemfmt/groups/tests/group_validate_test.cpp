// The checks of group definitions: cycles, unsupported features, syntax,
// fixed-width items and cardinality items, each named where it sits.
#include <gtest/gtest.h>

#include "groups/tests/group_fixture.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/validator.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

// Runs the whole validation on a fresh validator and returns the text of the error it raised. The
// tests below read an empty string as a definition that was accepted.
std::string validationError(const VobDataDef& def, uint32_t* code = nullptr) {
  return errorOf([&] { ZemFormatHandling::validate(def); }, code);
}

TEST(GroupValidateTest, AGroupMetAgainInsideItselfIsACycle) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:Tree");
  GroupDefs::add(group, defs.text(u":fmt:leaf"), u"leaf");
  // The group becomes its own item: the walk enters Tree, passes 'leaf', then meets Tree again
  // through 'child', which is why the action path below is 'child' alone.
  GroupDefs::add(group, group, u"child");
  // Built here and not through validationError, because the list in its context is inspected after
  // the error.
  ZemValidator validator{VobFastHeapRef()};
  uint32_t code = 0;
  const std::string text = errorOf([&] { validator.validate(Defs::handle(group)); }, &code);
  EXPECT_EQ(code, 21002u);
  EXPECT_EQ(firstLine(text), "Circular reference for definition '" +
                                 zemDefText(Defs::handle(group)) + "' was found.")
      << text;
  EXPECT_NE(text.find("Action Path: 'child'"), std::string::npos) << text;
  // The list is left as it was when the cycle was found.
  EXPECT_EQ(static_cast<ZemRawValidateContext&>(validator.getRawContext()).getDefIds().size(), 1u);
  group.removeItems();  // the inline self reference would keep the group alive
}

TEST(GroupValidateTest, AGroupAlreadyUnderValidationIsACycle) {
  GroupDefs defs;
  auto& a = defs.group(u":fmt:A");
  GroupDefs::add(a, defs.text(u":fmt:s"), u"s");
  ZemValidator validator{VobFastHeapRef()};
  // Pushing the identifier by hand puts A on the list as if an outer walk had already entered it.
  // A holds only a text item, so nothing but this entry can make it a cycle.
  static_cast<ZemRawValidateContext&>(validator.getRawContext())
      .getDefIds()
      .push_back(Defs::handle(a).id());
  // The group is validated directly, without the validator's own entry point, so the refusal comes
  // from the lookup that the group itself makes in the list.
  ZemRawGroup item(vobRefCast<VobGroupDef>(const_cast<VobDataDef&>(Defs::handle(a))));
  EXPECT_EQ(firstLine(errorOf([&] { item.validate(validator); })),
            "Circular reference for definition ':fmt:A' was found.");
}

TEST(GroupValidateTest, TheSameGroupUnderTwoSiblingsIsNoCycle) {
  GroupDefs defs;
  auto& inner = defs.group(u":fmt:I");
  GroupDefs::add(inner, defs.text(u":fmt:s"), u"s");
  auto& outer = defs.group(u":fmt:O");
  GroupDefs::add(outer, inner, u"first");
  GroupDefs::add(outer, inner, u"second");
  ZemValidator validator{VobFastHeapRef()};
  validator.validate(Defs::handle(outer));
  // After a success the list is empty again, unlike after a cycle, where one entry stays.
  EXPECT_TRUE(static_cast<ZemRawValidateContext&>(validator.getRawContext()).getDefIds().empty());
}

// Inline groups inside inline groups carry the same relative identifier in
// every scope; that is no cycle.
TEST(GroupValidateTest, NestedInlineGroupsAreNoCycle) {
  GroupDefs defs;
  auto& g0 = defs.group(nullptr);
  GroupDefs::add(g0, defs.text(nullptr, VobRange(1)), u"x");
  auto& g1 = defs.group(nullptr);
  GroupDefs::add(g1, g0, u"x");
  auto& g2 = defs.group(u":fmt:G2");
  GroupDefs::add(g2, g1, u"x");
  // The precondition of the test: with identifiers that differ in each scope, the nesting could
  // not be mistaken for a cycle and the check below would prove nothing.
  ASSERT_TRUE(Defs::handle(g1).id().isRelative()) << "inline definitions get relative identifiers";
  EXPECT_EQ(validationError(Defs::handle(g2)), "");
  // The single character passes down through all three levels and comes back, so the definition is
  // usable as well as accepted.
  EXPECT_EQ(format(parse(Defs::handle(g2), "a")), "a");
}

TEST(GroupValidateTest, GroupPropertiesTheEngineDoesNotReadAreRefused) {
  // Each case changes one property of a group that is otherwise valid, so the message can only
  // stem from that change. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  struct Case {
    void (*change)(VobGroupDefImpl&);
    const char* message;
  } cases[] = {
      {[](VobGroupDefImpl& g) { g.setAlign(Scope::ALIGN_NATIVE); },
       "Unsupported feature: Align = \"ALIGN_NATIVE\"."},
      {[](VobGroupDefImpl& g) { g.setAlign(Scope::ALIGN_4); },
       "Unsupported feature: Align = \"ALIGN_4\"."},
      {[](VobGroupDefImpl& g) { g.setEscape(literal(u"\\")); }, "Unsupported feature: Escape."},
      {[](VobGroupDefImpl& g) { g.type().setError("bad"); }, "Group type is not specified."},
      {[](VobGroupDefImpl& g) { g.setType(Scope::DELIMITED); },
       "Delimiter is not specified for the delimited group."},
  };
  for (const Case& c : cases) {
    // New definitions for each case, so that one change cannot leak into the next.
    GroupDefs defs;
    auto& group = defs.group(u":fmt:G");
    GroupDefs::add(group, defs.text(u":fmt:s"), u"s");
    c.change(group);
    uint32_t code = 0;
    const std::string text = validationError(Defs::handle(group), &code);
    EXPECT_EQ(code, 21002u) << c.message;
    EXPECT_EQ(firstLine(text), c.message) << text;
  }
  // The two alignments that ask for nothing special pass. The group has no items here, so this
  // also shows that an empty group is valid.
  for (Scope::Align align : {Scope::ALIGN_DEFAULT, Scope::ALIGN_NONE}) {
    GroupDefs defs;
    auto& group = defs.group(u":fmt:G");
    group.setAlign(align);
    EXPECT_EQ(validationError(Defs::handle(group)), "");
  }
}

TEST(GroupValidateTest, ACodePageMustBeATextLiteral) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:G");
  // The code page is given as a binary literal, a kind the property cannot take whatever its
  // content.
  group.setCodepage(VobTypeHolder<VobCodepage>(
      VobCodepage(VobSyntaxObject(VobSyntaxObjectImpl(u"41", VobSyntaxObjectScope::BINARY)))));
  // The group's own check, behind the validator's converter.
  ZemValidator validator{VobFastHeapRef()};
  ZemRawGroup item(vobRefCast<VobGroupDef>(const_cast<VobDataDef&>(Defs::handle(group))));
  EXPECT_EQ(firstLine(errorOf([&] { item.validate(validator); })),
            "CodePage property should be a string literal.");
}

TEST(GroupValidateTest, AnUnknownCodePageIsRefusedWithTheConvertersText) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:G");
  group.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(u"NO-SUCH-PAGE")));
  // Only the presence of an error is checked, since its wording belongs to the converter.
  const std::string text = validationError(Defs::handle(group));
  EXPECT_NE(text, "");
}

TEST(GroupValidateTest, FixedWidthGroupsHoldOnlyFixedWidthItems) {
  for (Scope::Type type : {Scope::FIXED_WIDTH, Scope::IMPLIED}) {
    // Of the four pairings one fails: a fixed-width group with the 1 to 5 wide item. A width of
    // exactly 5 suits both group types, and an implied group takes the open width too.
    for (VobRange width : {VobRange(5), VobRange(1, 5)}) {
      GroupDefs defs;
      auto& group = defs.group(u":fmt:G", type);
      GroupDefs::add(group, defs.text(u":fmt:x", width), u"x");
      const std::string text = validationError(Defs::handle(group));
      if (type == Scope::FIXED_WIDTH && !width.isOrdinary())
        EXPECT_EQ(firstLine(text), "Fixed-width group's item 'x' is not fixed width.") << text;
      else
        EXPECT_EQ(text, "");
    }
  }
}

TEST(GroupValidateTest, ItemRestrictionsAndUnsupportedItemsAreRefused) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:G");
  // The restriction is set on the item that add returns, not on the text definition, so it is the
  // group's check of its items that refuses it.
  GroupDefs::add(group, defs.text(u":fmt:s"), u"s").setRestriction(Defs::values({u"a"}));
  EXPECT_EQ(firstLine(validationError(Defs::handle(group))),
            "Unsupported feature: 'Item restriction.' for item 's'.");
}

TEST(GroupValidateTest, CardinalityItemsMustBeEarlierSingleNumbers) {
  // A null secondary marks a case that must validate; otherwise it is the detailed reason expected
  // somewhere below the first line.
  struct Case {
    bool counterFirst;
    Scope::Order order;
    VobRange counterRange;
    bool counterIsNumber;
    const char* secondary;
  } cases[] = {
      {true, Scope::ORDERED, VobRange(1), true, nullptr},
      {false, Scope::ORDERED, VobRange(1), true,
       "Cardinality item must preceed the field it is specified for."},
      {false, Scope::UNORDERED, VobRange(1), true, nullptr},
      {true, Scope::ORDERED, VobRange(0, VobRange::kUnbounded), true,
       "Cardinality item is not a number."},
      {true, Scope::ORDERED, VobRange(1), false, "Cardinality item is not a number."},
  };
  for (const Case& c : cases) {
    GroupDefs defs;
    auto& group = defs.group(u":fmt:G", Scope::IMPLIED, c.order);
    // The cast gives both branches of the conditional one common base type, which binding the
    // reference needs.
    VobDataDefImpl& counter =
        c.counterIsNumber
            ? static_cast<VobDataDefImpl&>(defs.binaryNumber(u":fmt:n", VobNumberDefScope::INT8))
            : defs.text(u":fmt:n", VobRange(1));
    // The counter goes in before or after 'x', never both. Placed after it, an ordered group is
    // refused, while an unordered one is accepted because its items have no fixed sequence. A
    // counter of the right type still fails when its own range is 0 to unbounded, since an array
    // is no single number.
    if (c.counterFirst) GroupDefs::add(group, counter, u"n", c.counterRange);
    GroupDefs::addCounted(group, defs.text(u":fmt:x", VobRange(1)), u"x", VobRange(0, 5), u"n");
    if (!c.counterFirst) GroupDefs::add(group, counter, u"n", c.counterRange);
    const std::string text = validationError(Defs::handle(group));
    if (!c.secondary) {
      EXPECT_EQ(text, "");
      continue;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the line may go on after the sentence.
    EXPECT_EQ(firstLine(text).rfind("Cardinality item is invalid for item 'x'.", 0), 0u) << text;
    EXPECT_NE(text.find(c.secondary), std::string::npos) << text;
  }
  GroupDefs defs;
  auto& group = defs.group(u":fmt:G");
  // No item is called 'none', so the reference cannot be resolved. Only the general sentence is
  // checked here.
  GroupDefs::addCounted(group, defs.text(u":fmt:x", VobRange(1)), u"x", VobRange(0, 5), u"none");
  EXPECT_EQ(firstLine(validationError(Defs::handle(group)))
                .rfind("Cardinality item is invalid for item 'x'.", 0),
            0u);
}

TEST(GroupValidateTest, ADelimitedGroupChecksItsDelimiterAndNamesNestedItems) {
  GroupDefs defs;
  auto& inner = defs.delimited(u":fmt:I", Scope::BETWEEN);
  auto& bad = defs.text(u":fmt:bad");
  // A string primitive cannot be binary, so the only fault sits two levels down, in a leaf of the
  // inner group.
  bad.setFormat(VobPrimitiveDefScope::BINARY);
  GroupDefs::add(inner, bad, u"leaf");
  auto& outer = defs.group(u":fmt:O");
  GroupDefs::add(outer, inner, u"in");
  const std::string text = validationError(Defs::handle(outer));
  EXPECT_EQ(firstLine(text), "Binary format could not be specified for a String primitive.")
      << text;
  EXPECT_NE(text.find("Action Path: 'in.leaf'"), std::string::npos) << text;
}

}  // namespace
