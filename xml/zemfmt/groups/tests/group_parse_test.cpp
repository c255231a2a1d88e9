// Reading groups: delimiters by position, optional items and open arrays
// found by trying, the end of the group, unordered items over passes,
// tags and suffixes.
#include <gtest/gtest.h>

#include <sstream>

#include "groups/tests/group_fixture.h"
#include "zemfmt/parser.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

// a, b (optional) and c in a DELIMITED group with ',' at the position.
struct OptionalMiddle {
  // Must stay ahead of group, which refers to a definition made by defs.
  GroupDefs defs;
  VobGroupDefImpl& group;
  explicit OptionalMiddle(Scope::DelimiterPosition position, Scope::Order order = Scope::ORDERED)
      : group(defs.delimited(u":fmt:G", position, order)) {
    // All three texts may be 0 to 10 characters wide, so their ends are found by the delimiters
    // and not by a fixed width.
    GroupDefs::add(group, defs.text(u":fmt:a"), u"a");
    GroupDefs::add(group, defs.text(u":fmt:b"), u"b", VobRange(0, 1));
    GroupDefs::add(group, defs.text(u":fmt:c"), u"c");
  }
  const VobDataDef& def() { return Defs::handle(group); }
};

TEST(GroupParseTest, AnAbsentOptionalItemIsClearedBetweenItsDelimiters) {
  OptionalMiddle g(Scope::BETWEEN);
  const auto tree = parse(g.def(), "x,,z");
  EXPECT_EQ(textOf(child(tree, 0)), u"x");
  // b could be read as an empty string, since its width starts at 0. Nothing between the
  // delimiters of an optional item means no value instead.
  EXPECT_EQ(textOf(child(tree, 1)), u"<none>");
  EXPECT_FALSE(child(tree, 1)->hasActualValue());
  EXPECT_EQ(textOf(child(tree, 2)), u"z");
}

TEST(GroupParseTest, AGroupEndingEarlyNamesTheFirstRequiredItemMissing) {
  OptionalMiddle g(Scope::BETWEEN);
  uint32_t code = 0;
  // The record ends after a. b is missing as well, but it is optional and passed over, so the
  // message and the action path name c.
  const std::string text = errorOf([&] { parse(g.def(), "x"); }, &code);
  EXPECT_EQ(code, 20005u);
  EXPECT_EQ(firstLine(text), "Required item 'c' is absent.") << text;
  EXPECT_NE(text.find("Action Path: 'c'"), std::string::npos) << text;
}

// Between items "," ends a, but no delimiter can follow the last item, so there it is plain data.
// b takes "y,z", three characters and well within its width of 10.
TEST(GroupParseTest, TheDelimiterIsNoStopperForTheLastItem) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  GroupDefs::add(group, defs.text(u":fmt:a"), u"a");
  GroupDefs::add(group, defs.text(u":fmt:b"), u"b");
  const auto tree = parse(Defs::handle(group), "x,y,z");
  EXPECT_EQ(textOf(child(tree, 0)), u"x");
  EXPECT_EQ(textOf(child(tree, 1)), u"y,z");
}

TEST(GroupParseTest, OptionalItemsByDelimiterPosition) {
  // With BEFORE the record starts with a delimiter and with AFTER it ends with one. In both, two
  // delimiters in a row mean that b is absent, and c must still be found in its own place.
  struct Case {
    Scope::DelimiterPosition position;
    const char* input;
    const char16_t* b;
  } cases[] = {
      {Scope::BEFORE, ",x,,z", u"<none>"}, {Scope::BEFORE, ",x,y,z", u"y"},
      {Scope::AFTER, "x,,z,", u"<none>"},  {Scope::AFTER, "x,y,z,", u"y"},
      {Scope::BETWEEN, "x,y,z", u"y"},
  };
  for (const Case& c : cases) {
    OptionalMiddle g(c.position);
    const auto tree = parse(g.def(), c.input);
    EXPECT_EQ(textOf(child(tree, 0)), u"x") << c.input;
    EXPECT_EQ(textOf(child(tree, 1)), c.b) << c.input;
    EXPECT_EQ(textOf(child(tree, 2)), u"z") << c.input;
  }
}

TEST(GroupParseTest, AnOpenArrayTakesEveryElementUpToTheEnd) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  // No upper bound, so the array ends only where the record does. The last element, "3", has no
  // delimiter after it and must be taken all the same.
  GroupDefs::add(group, defs.text(u":fmt:e"), u"e", VobRange(0, VobRange::kUnbounded));
  const auto tree = parse(Defs::handle(group), "1,2,3");
  const auto array = arrayOf(child(tree, 0));
  ASSERT_TRUE(array);
  ASSERT_EQ(array->getLen(), 3u);
  EXPECT_EQ(textOf(array->getRawAt(0)), u"1");
  EXPECT_EQ(textOf(array->getRawAt(2)), u"3");
}

TEST(GroupParseTest, TooFewElementsGiveTheArrayLengthMessage) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  // The single element "1" can be read, but the record ends before the second, below the minimum
  // of 2. The message gives the number found, 1, and not the number needed.
  GroupDefs::add(group, defs.text(u":fmt:e", VobRange(1)), u"e", VobRange(2, 3));
  const std::string text = errorOf([&] { parse(Defs::handle(group), "1"); });
  EXPECT_EQ(firstLine(text),
            "Array's length for item 'e' is not within cardinality range. Array length: '1'.")
      << text;
}

TEST(GroupParseTest, AFixedCountArrayReadsExactlyItsCount) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:G");
  // Two elements of two characters without delimiters: "ab" and "12" are cut off by width alone.
  // The array must stop after the second and leave "x" for r.
  GroupDefs::add(group, defs.text(u":fmt:e", VobRange(2)), u"e", VobRange(2));
  GroupDefs::add(group, defs.text(u":fmt:r", VobRange(1)), u"r");
  const auto tree = parse(Defs::handle(group), "ab12x");
  const auto array = arrayOf(child(tree, 0));
  ASSERT_EQ(array->getLen(), 2u);
  EXPECT_EQ(textOf(array->getRawAt(0)), u"ab");
  EXPECT_EQ(textOf(array->getRawAt(1)), u"12");
  EXPECT_EQ(textOf(child(tree, 1)), u"x");
}

// Items a and b carry the tags "A:" and "B:", so that each is found only
// where it stands.
struct Unordered {
  GroupDefs defs;
  VobGroupDefImpl& group;
  // Only a DELIMITED group gets a delimiter, a comma between the items; for other types the items
  // follow each other directly.
  Unordered(Scope::Type type, VobRange aCardinality = VobRange(1))
      : group(type == Scope::DELIMITED ? defs.delimited(u":fmt:U", Scope::BETWEEN, Scope::UNORDERED)
                                       : defs.group(u":fmt:U", type, Scope::UNORDERED)) {
    auto& a = defs.text(u":fmt:a", VobRange(2));
    a.setPrefixType(VobPrimitiveDefScope::TAG);
    a.setTag(literal(u"A:"));
    auto& b = defs.text(u":fmt:b", VobRange(2));
    b.setPrefixType(VobPrimitiveDefScope::TAG);
    b.setTag(literal(u"B:"));
    // a is added before b, so it is the first one tried whatever the record starts with; the test
    // of the two passes depends on this.
    GroupDefs::add(group, a, u"a", aCardinality);
    GroupDefs::add(group, b, u"b");
  }
};

TEST(GroupParseTest, UnorderedItemsAreTakenOverTwoPasses) {
  for (Scope::Type type : {Scope::IMPLIED, Scope::DELIMITED}) {
    Unordered u(type);
    const char* input = type == Scope::IMPLIED ? "B:yyA:xx" : "B:yy,A:xx";
    // The order of the attempts shows only in the log, so these tests call the parser with a
    // stream of their own instead of using the shorter helper.
    std::ostringstream log;
    const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(u.group)));
    const auto tree = ZemFormatHandling::parse(format, bytes(input), ZemEncoding(), &log, 0,
                                               VobFastHeapRef(), nullptr);
    EXPECT_EQ(textOf(child(tree, 0)), u"xx") << input;
    EXPECT_EQ(textOf(child(tree, 1)), u"yy") << input;
    // a is tried (and fails) before b is read, then read in the next pass.
    const std::string text = log.str();
    const size_t firstA = text.find("Item \"a\"");
    const size_t b = text.find("Item \"b\"");
    // The search starts at the entry for b, so the attempt at a before it cannot be found again.
    const size_t secondA = text.find("Item \"a\"", b);
    EXPECT_LT(firstA, b) << text;
    EXPECT_NE(secondA, std::string::npos) << text;
  }
}

TEST(GroupParseTest, UnorderedArraysAreCutBackToWhatWasRead) {
  Unordered u(Scope::IMPLIED, VobRange(0, 3));
  // The elements of a need not stand together: "11" comes before b and "33" after it. The second
  // one goes to index 1, the next free place, and not to a place given by its position in the
  // record.
  const auto tree = parse(Defs::handle(u.group), "A:11B:22A:33");
  const auto array = arrayOf(child(tree, 0));
  // Two were read although the range allows three, so no empty third element may stay behind.
  ASSERT_EQ(array->getLen(), 2u);
  EXPECT_EQ(textOf(array->getRawAt(0)), u"11");
  EXPECT_EQ(textOf(array->getRawAt(1)), u"33");
  EXPECT_EQ(array->getActualLen(), 2u);
  EXPECT_EQ(textOf(child(tree, 1)), u"22");
}

TEST(GroupParseTest, AnUnorderedRequiredItemThatNeverCameIsAbsent) {
  Unordered u(Scope::IMPLIED);
  // b is read and the record is used up. a has a minimum of 1 and its tag never came, so the group
  // fails even though nothing unread is left.
  const std::string text = errorOf([&] { parse(Defs::handle(u.group), "B:22"); });
  EXPECT_EQ(firstLine(text), "Required item 'a' is absent.") << text;
}

TEST(GroupParseTest, TagAndSuffixFrameTheItemsAndTheSuffixEndsTheLastOne) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", Scope::BETWEEN);
  group.setTag(literal(u"<"));
  group.setSuffix(literal(u">"));
  GroupDefs::add(group, defs.text(u":fmt:a"), u"a");
  GroupDefs::add(group, defs.text(u":fmt:b"), u"b");
  auto& outer = defs.group(u":fmt:O");
  GroupDefs::add(outer, group, u"g");
  GroupDefs::add(outer, defs.text(u":fmt:t"), u"t");
  // b could be up to 10 characters wide and would take "2>rest" if the suffix did not stop it.
  // With ">" as its end it holds "2", and "rest" goes to t in the outer group.
  const auto tree = parse(Defs::handle(outer), "<1,2>rest");
  EXPECT_EQ(textOf(child(child(tree, 0), 0)), u"1");
  EXPECT_EQ(textOf(child(child(tree, 0), 1)), u"2");
  EXPECT_EQ(textOf(child(tree, 1)), u"rest");
  // The same record without the opening "<": g is required, so its missing tag fails the parse.
  const std::string text = errorOf([&] { parse(Defs::handle(outer), "1,2>rest"); });
  EXPECT_NE(text, "");
}

TEST(GroupParseTest, AnOptionalNestedGroupThatFailsIsAbsent) {
  GroupDefs defs;
  auto& inner = defs.group(u":fmt:I");
  auto& tagged = defs.text(u":fmt:t", VobRange(2));
  tagged.setPrefixType(VobPrimitiveDefScope::TAG);
  tagged.setTag(literal(u"T:"));
  GroupDefs::add(inner, tagged, u"t");
  auto& outer = defs.group(u":fmt:O");
  // The cardinality 0 to 1 is what turns a failure inside the inner group into an absent item
  // instead of an error.
  GroupDefs::add(outer, inner, u"opt", VobRange(0, 1));
  GroupDefs::add(outer, defs.text(u":fmt:r", VobRange(3)), u"r");
  std::ostringstream log;
  const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(outer)));
  // "xyz" does not start with "T:", so the inner group fails and is given up. Reading goes on from
  // where that group began, which is why r still gets all three characters.
  const auto tree = ZemFormatHandling::parse(format, bytes("xyz"), ZemEncoding(), &log, 0,
                                             VobFastHeapRef(), nullptr);
  EXPECT_FALSE(child(tree, 0)->hasActualValue());
  EXPECT_EQ(textOf(child(tree, 1)), u"xyz");
  EXPECT_NE(log.str().find("Item \"opt\"(optional)"), std::string::npos) << log.str();
  // The failure is not raised, but it is still written to the log, where it explains why the item
  // is absent.
  EXPECT_NE(log.str().find("Failure: "), std::string::npos) << log.str();
  // With the tag there the group is taken: t reads "ab", and "xyz" is left for r.
  const auto present = parse(Defs::handle(outer), "T:abxyz");
  EXPECT_EQ(textOf(child(child(present, 0), 0)), u"ab");
}

}  // namespace
