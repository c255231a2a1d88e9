// Entries parsed from copybook text give the item records the hand-built
// trees of the extraction tests give; the walk's naming helpers.
#include <gtest/gtest.h>

#include "grammar/tests/grammar_fixture.h"
#include "items/item_extraction.h"
#include "run/declaration_walk.h"
#include "settings/conversion_log.h"

namespace {

using namespace vobcbl;

// Parses copybook text with the grammar fixture and extracts item records from the resulting
// entries, without running the walk.
class ParsedEntryTest : public vobcbl::testing::GrammarTest {
 protected:
  void SetUp() override {
    GrammarTest::SetUp();
    // The options are one shared instance, so settings left by another test are reset here.
    VobCblOptions::instance() = VobCblOptions{};
  }
  // The item record of the first entry of the text.
  VobCblObjCtx extractFirst(const std::string& text) {
    parse(text);
    // An EXPECT, because the ASSERT macros return without a value and this function has to return
    // an item.
    EXPECT_EQ(message_count(kError), 0) << written_messages();
    // globals() is the root, so the first record is its successor. The cast is unchecked: the text
    // must hold at least one entry.
    Tree entry = static_cast<n_decl*>(next(globals()))->entry;
    VobCblObjCtx item;
    // Both passes fill the same record, this one first.
    vobCblAheadObjExtr(entry, item);
    vobCblExtractObj(entry, item);
    return item;
  }
};

// The description spells clauses out in full, PIC as PICTURE IS and COMP-3 as COMPUTATIONAL-3,
// while names, pictures and literals keep their spelling: "amount" stays in lower case and 007
// keeps its zeros.
TEST_F(ParsedEntryTest, TheSameRecordsAsTheHandBuiltTrees) {
  const struct {
    const char* source;
    const char* name;
    const char* description;
  } cases[] = {
      {"       01 CUST-NAME PIC X(20) VALUE SPACES.\n", "CUST-NAME",
       "01 CUST-NAME PICTURE IS X(20) VALUE IS SPACES"},
      {"       01 amount PIC s9(5)v99 COMP-3.\n", "amount",
       "01 amount PICTURE IS s9(5)v99 USAGE IS COMPUTATIONAL-3"},
      {"       01 A PIC X OCCURS 10.\n", "A", "01 A PICTURE IS X OCCURS 10 TIMES"},
      {"       01 A PIC X(5) VALUE ALL 'AB'.\n", "A", "01 A PICTURE IS X(5) VALUE IS ALL 'AB'"},
      {"       01 B PIC X JUSTIFIED BLANK WHEN ZERO.\n", "B",
       "01 B PICTURE IS X JUSTIFIED BLANK WHEN ZERO"},
      {"       01 FILLER PIC 9(3) VALUE 007.\n", "FILLER",
       "01 FILLER PICTURE IS 9(3) VALUE IS 007"},
  };
  for (const auto& c : cases) {
    // The framework has already called SetUp once and calls TearDown after the body. Each case
    // adds its own pair, so it parses with a fresh front end.
    SetUp();
    const VobCblObjCtx item = extractFirst(c.source);
    EXPECT_EQ(item.name, c.name);
    EXPECT_EQ(item.description, c.description);
    TearDown();
  }
}

TEST_F(ParsedEntryTest, OccursDependingAndValues) {
  const VobCblObjCtx item = extractFirst(
      "       01 R.\n"
      "          05 N PIC 99.\n"
      "          05 A PIC X(5) VALUE 'AB' OCCURS 1 TO 10 DEPENDING ON N.\n");
  EXPECT_EQ(item.name, "R");
  // The record's first child is N, and its successor is the table A.
  Tree a = static_cast<n_decl*>(next(children(next(globals()))))->entry;
  VobCblObjCtx table;
  vobCblAheadObjExtr(a, table);
  vobCblExtractObj(a, table);
  // An ASSERT, since the checks below read value(), which needs a cardinality to be there.
  ASSERT_TRUE(table.cardinality.hasValue());
  EXPECT_EQ(table.cardinality.value().lbound(), 1);
  EXPECT_EQ(table.cardinality.value().ubound(), 10);
  EXPECT_EQ(table.dependingOn, "N");
  // The value is held without the quotes of the source.
  EXPECT_EQ(table.value->m_value, "AB");
  EXPECT_EQ(table.picture->m_picture, "X(5)");
}

TEST_F(ParsedEntryTest, RedefinesNameIsTheNormalisedOne) {
  parse(
      "       01 R.\n"
      "          05 a-b PIC X.\n"
      "          05 c REDEFINES a-b PIC X.\n");
  Tree a = children(next(globals()));
  // The source writes a-b in lower case, yet the name to compare with is A-B. The entry tested is
  // c, the successor of a-b.
  EXPECT_TRUE(vobCblIsRedefining(next(a), "A-B"));
}

// An escape is \h and four hexadecimal digits: a blank is 0020 and a line feed 000A. The blank
// inside "A B" stays, and a lone blank, at both ends at once, is escaped just once.
TEST(WalkNamesTest, RestrictionTextEscapes) {
  const struct {
    std::u16string value, text;
  } cases[] = {
      {u" A", u"\\h0020A"},  {u"A B", u"A B"},     {u" ", u"\\h0020"},
      {u"A\n", u"A\\h000A"}, {u"A ", u"A\\h0020"},
  };
  for (const auto& c : cases) EXPECT_EQ(vobCblRestrictionText(c.value), c.text);
}

// The counter lives in the group context. Unnamed items and FILLER share it and X does not advance
// it, so the first group gives 1 and then 2, while the second starts at 1 again.
TEST(WalkNamesTest, FillersAreNumberedPerGroup) {
  VobCblGrpCtx first, second;
  VobCblObjCtx unnamed, filler, named;
  filler.name = "FILLER";
  named.name = "X";
  EXPECT_EQ(vobCblItemName(first, unnamed), "FILLER1");
  EXPECT_EQ(vobCblItemName(first, named), "X");
  EXPECT_EQ(vobCblItemName(first, filler), "FILLER2");
  EXPECT_EQ(vobCblItemName(second, filler), "FILLER1");
}

}  // namespace
