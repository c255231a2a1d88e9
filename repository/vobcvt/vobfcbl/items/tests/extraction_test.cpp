/*
 * Builds data description entries directly with the tree constructors, runs the extraction on them
 * and checks the resulting record together with the description that restates the clauses. The
 * fixture's helpers make one clause each, entry() chains them, and extract() runs the name step
 * and then the clause step on the same record. Some tests pass a bare literal to vobCblExtractObj
 * instead, as extraction also accepts an operand without an entry. Where a warning is expected,
 * stderr is captured around the extraction and compared in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "items/item_extraction.h"
#include "settings/conversion_log.h"
#include "support/tests/frontend_fixture.h"

namespace {

using namespace vobcbl;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// One position serves for the nodes built here, because no expectation looks at positions.
constexpr tPosition kAt{12, 8, no_ident};

// Entries as the grammar builds them: clauses linked newest first, then
// turned round.
class ExtractionTest : public vobcbl::testing::FrontendTest {
 protected:
  // The options are a shared instance, so they go back to their defaults here; otherwise a setting
  // left by an earlier test would reach this one.
  void SetUp() override {
    FrontendTest::SetUp();
    VobCblOptions::instance() = VobCblOptions{};
  }
  // The name is stored twice: ident in upper case and spelling as given, so "amount" yields AMOUNT
  // and amount. The replaced flag decides which of them extraction reports. A null name gives
  // no_ident for both.
  Tree entry(uint16_t level, const char* name, std::initializer_list<Tree> clauses,
             bool replaced = false) {
    Tree list = make_nodata_clause();
    for (Tree clause : clauses) {
      // This writes into the clause node itself, so handing the same node to a later entry relinks
      // it.
      static_cast<n_data_clause*>(clause)->next = list;
      list = clause;
    }
    list = reverse_list(list);
    const tIdent spelling = name ? make_ident(name) : no_ident;
    std::string upper = name ? name : "";
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const tIdent ident = name ? make_ident(upper) : no_ident;
    return make_format_1(NoTree, level, put_string(std::to_string(level)), ident, kAt, spelling,
                         kAt, replaced, kAt, kAt, list);
  }
  // The two texts end up in different places: the normalised one becomes the record's m_picture,
  // the written one appears in the description.
  Tree picture(const char* normalised, const char* written) {
    return make_picture(NoTree, kAt, kAt, 56, kAt, kAt, put_string(normalised), put_string(written),
                        0, make_noexpression(no_position, no_position));
  }
  Tree usage(uint16_t code, uint8_t native = 0) {
    return make_usage(NoTree, kAt, kAt, 57, code, native);
  }
  Tree value(Tree operand) { return make_value_is(NoTree, kAt, kAt, 65, operand); }
  Tree name(const char* text) { return make_name(kAt, kAt, make_ident(text), make_ident(text), 0); }
  Tree occurs(int32_t min, int32_t max, Tree depending) {
    return make_occurs(NoTree, kAt, kAt, 59, min, kAt, kAt, max, kAt, kAt, depending,
                       make_noa_de_scending(), make_noidentifier());
  }
  // Both calls get the same record, so the name and the clauses are checked on one result.
  VobCblObjCtx extract(Tree node) {
    VobCblObjCtx item;
    vobCblAheadObjExtr(node, item);
    vobCblExtractObj(node, item);
    return item;
  }
};

// The figurative code 260 is restated as SPACES, and its image has no length of its own: asking
// for 3 gives three blanks. The level is restated with two digits, so 5 appears as 05.
TEST_F(ExtractionTest, PictureAndFigurativeValue) {
  const VobCblObjCtx item = extract(entry(
      5, "CUST-NAME", {picture("X(20)", "X(20)"), value(make_figurative_literal(kAt, kAt, 260))}));
  EXPECT_EQ(item.name, "CUST-NAME");
  EXPECT_EQ(item.picture->m_picture, "X(20)");
  ASSERT_TRUE(item.value);
  EXPECT_EQ(item.value->m_type, VobCblValue::FIGURATIVE);
  EXPECT_EQ(item.value->getValueImage(3), "   ");
  EXPECT_EQ(item.description, "05 CUST-NAME PICTURE IS X(20) VALUE IS SPACES");
}

// The last check sets the replaced flag, and the name then comes from the normalised ident instead
// of the written spelling.
TEST_F(ExtractionTest, NamesAndPicturesAsWritten) {
  const VobCblObjCtx item =
      extract(entry(5, "amount", {picture("S9(5)V99", "s9(5)v99"), usage(73)}));
  EXPECT_EQ(item.name, "amount");
  EXPECT_EQ(item.usage, 73);
  EXPECT_EQ(item.picture->m_picture, "S9(5)V99");
  EXPECT_EQ(item.description, "05 amount PICTURE IS s9(5)v99 USAGE IS COMPUTATIONAL-3");
  EXPECT_EQ(extract(entry(5, "amount", {}, true)).name, "AMOUNT");
}

TEST_F(ExtractionTest, OccursForms) {
  // The lower bound counts only with DEPENDING ON. Thus 2 to 10 without it is a fixed 10..10 and
  // is restated as 10 TIMES, while 3 to 10 with it stays 3..10. A minimum of -1 with DEPENDING ON
  // becomes 1.
  const struct {
    int32_t min, max;
    const char* depending;
    int lower, upper;
    const char* tail;
  } cases[] = {
      {-1, 10, nullptr, 10, 10, "OCCURS 10 TIMES"},
      {2, 10, nullptr, 10, 10, "OCCURS 10 TIMES"},
      {-1, 10, "N", 1, 10, "OCCURS 1 TO 10 TIMES DEPENDING ON N"},
      {3, 10, "N", 3, 10, "OCCURS 3 TO 10 TIMES DEPENDING ON N"},
  };
  for (const auto& c : cases) {
    // An absent DEPENDING ON is an explicit empty expression node, not a null tree.
    const Tree depending =
        c.depending ? name(c.depending) : make_noexpression(no_position, no_position);
    const VobCblObjCtx item =
        extract(entry(5, "A", {picture("X", "X"), occurs(c.min, c.max, depending)}));
    ASSERT_TRUE(item.cardinality.hasValue());
    EXPECT_EQ(item.cardinality.value().lbound(), c.lower);
    EXPECT_EQ(item.cardinality.value().ubound(), c.upper);
    EXPECT_EQ(item.dependingOn, c.depending ? c.depending : "");
    EXPECT_EQ(item.description, std::string("05 A PICTURE IS X ") + c.tail);
  }
}

// The unary node with operator 154 wraps the literal, and extraction turns it into m_all. The
// image then repeats the text up to the requested length: AB over 5 characters gives ABABA.
TEST_F(ExtractionTest, AllLiteralSetsTheRepeatFlag) {
  const Tree literal = make_string(kAt, kAt, put_string("'AB'"), put_string("'AB'"), 0);
  const VobCblObjCtx item = extract(entry(
      5, "A", {picture("X(5)", "X(5)"), value(make_unary(kAt, kAt, 154, kAt, kAt, literal))}));
  EXPECT_TRUE(item.value->m_all);
  EXPECT_EQ(item.value->getValueImage(5), "ABABA");
  EXPECT_EQ(item.description, "05 A PICTURE IS X(5) VALUE IS ALL 'AB'");
}

// Literals joined by "&" make one value when they are of one kind; other
// operands leave the item without a value, with a warning.
TEST_F(ExtractionTest, ConcatenatedLiterals) {
  // The literal text includes its quotes and any X prefix, which is what tells a hexadecimal
  // literal from a plain one.
  const auto text = [](const char* literal) {
    return make_string(kAt, kAt, put_string(literal), put_string(literal), 0);
  };
  const auto join = [](Tree left, Tree right) {
    return make_binary(kAt, kAt, left, 250, kAt, kAt, right);
  };
  // A null image marks operands that cannot be joined: mixed literal kinds, a data name, or a
  // figurative constant inside a nested join. Their tail is empty because the description still
  // ends in VALUE IS, without an operand.
  struct Case {
    Tree operand;
    const char* image;  // none: no value
    const char* tail;
  } cases[] = {
      {join(text("'AB'"), text("'CD'")), "ABCD", " 'AB' & 'CD'"},
      {join(join(text("'AB'"), text("\"C'\"")), text("'E'")), "ABC'E", " 'AB' & \"C'\" & 'E'"},
      {join(text("X'41'"), text("X'4243'")), "\\h41\\h42\\h43", " X'41' & X'4243'"},
      {join(text("'AB'"), text("X'43'")), nullptr, ""},
      {join(text("'AB'"), name("B")), nullptr, ""},
      {join(join(text("'AB'"), make_figurative_literal(kAt, kAt, 259)), text("'E'")), nullptr, ""},
  };
  for (const Case& c : cases) {
    CaptureStderr();
    const VobCblObjCtx item = extract(entry(5, "A", {picture("X(5)", "X(5)"), value(c.operand)}));
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(item.description, std::string("05 A PICTURE IS X(5) VALUE IS") + c.tail);
    if (c.image) {
      ASSERT_TRUE(item.value) << c.tail;
      // Length -1 asks for the value at its own length, so ABCD is not filled up to the five
      // characters of the picture. Hexadecimal bytes show as \h escapes.
      EXPECT_EQ(item.value->getValueImage(-1), c.image);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_FALSE(item.value) << c.tail;
      // The full comparison also proves that a nested join, whose left operand is itself a join,
      // warns just once.
      EXPECT_EQ(err,
                "\n\tWarning: VALUE joins operands that are not literals of one kind. \n\tVALUE "
                "was ignored.\n");
    }
  }
}

// Six clauses go in but the description restates four, so a clause without words must pass
// silently. Code 6 is such a case, as vobCblClauseName returns null for it.
TEST_F(ExtractionTest, FlagsAndTheSynchronizedWarning) {
  CaptureStderr();
  const VobCblObjCtx item = extract(
      entry(5, "B",
            {picture("X", "X"), make_data_clause(NoTree, kAt, kAt, 63),
             make_data_clause(NoTree, kAt, kAt, 60), make_data_clause(NoTree, kAt, kAt, 55),
             make_data_clause(NoTree, kAt, kAt, 6), make_data_clause(NoTree, kAt, kAt, 64)}));
  EXPECT_EQ(GetCapturedStderr(),
            "\n\tWarning: SYNCHRONIZED keyword is not supported. \n\tSYNCHRONIZED was ignored.\n");
  EXPECT_TRUE(item.justified);
  EXPECT_TRUE(item.blankWhenZero);
  EXPECT_EQ(item.description, "05 B PICTURE IS X JUSTIFIED SYNCHRONIZED BLANK WHEN ZERO");
}

// A missing name leaves no gap in the description. An integer keeps its written form, 007, unless
// its replaced flag is set; then the number itself is used and gives 7.
TEST_F(ExtractionTest, UnnamedFillerAndNumericValues) {
  EXPECT_EQ(extract(entry(5, nullptr, {picture("X", "X")})).description, "05 PICTURE IS X");
  const VobCblObjCtx filler = extract(
      entry(1, "FILLER",
            {picture("9(3)", "9(3)"), value(make_integer(kAt, kAt, 7, put_string("007"), 0))}));
  EXPECT_EQ(filler.description, "01 FILLER PICTURE IS 9(3) VALUE IS 007");
  EXPECT_EQ(filler.value->m_value, "007");
  VobCblObjCtx replaced;
  vobCblExtractObj(make_integer(kAt, kAt, 7, put_string("007"), 1), replaced);
  EXPECT_EQ(replaced.value->m_value, "7");
  VobCblObjCtx real;
  vobCblExtractObj(make_real(kAt, kAt, put_string("-12.5"), put_string("-12.5"), 0), real);
  EXPECT_EQ(real.value->m_type, VobCblValue::NUMERIC);
  EXPECT_EQ(real.value->m_value, "-12.5");
}

// The match is on the whole normalised name, so neither the spelling a-b nor the prefix A- is
// accepted. REDEFINES must also be the first clause: entry d, with a picture before it, gives
// false. A null tree gives false as well.
TEST_F(ExtractionTest, RedefiningUsesTheNormalisedName) {
  const Tree redefines = make_redefines(
      NoTree, kAt, kAt, 54, make_name(kAt, kAt, make_ident("A-B"), make_ident("a-b"), 0));
  const Tree c = entry(5, "c", {redefines, picture("X", "x")});
  EXPECT_TRUE(vobCblIsRedefining(c, "A-B"));
  EXPECT_FALSE(vobCblIsRedefining(c, "a-b"));
  EXPECT_FALSE(vobCblIsRedefining(c, "A-"));
  // A declaration is accepted in place of its entry, and the check then looks at the entry inside
  // it.
  const Tree decl =
      make_decl(NoTree, make_ident("C"), kAt, kAt, kAt, 5, NoTree, NoTree, c, NoTree, 5);
  EXPECT_TRUE(vobCblIsRedefining(decl, "A-B"));
  EXPECT_FALSE(vobCblIsRedefining(entry(5, "d", {picture("X", "X"), redefines}), "A-B"));
  EXPECT_FALSE(vobCblIsRedefining(NoTree, "A-B"));
  EXPECT_EQ(extract(c).redefinesName, "A-B");
}

// A nested group extends its parent's prefix, R and G giving R_G, and counts its fillers from 1
// again. An item without a usage takes the group's COMP-3; once it has its own, that one wins.
TEST_F(ExtractionTest, EffectiveUsageAndGroupContext) {
  VobCblGrpCtx parent;
  parent.prefix = "R";
  VobCblObjCtx group;
  group.name = "G";
  group.usage = USAGE_COMP_3;
  VobCblGrpCtx inner;
  inner.inherit(parent, group);
  EXPECT_EQ(inner.prefix, "R_G");
  EXPECT_EQ(inner.qualify("X"), "R_G_X");
  EXPECT_EQ(inner.nextFillerNumber(), "1");
  EXPECT_EQ(inner.nextFillerNumber(), "2");
  VobCblObjCtx item;
  EXPECT_EQ(vobCblEffectiveUsage(inner, item), USAGE_COMP_3);
  item.usage = USAGE_DISPLAY;
  EXPECT_EQ(vobCblEffectiveUsage(inner, item), USAGE_DISPLAY);
  EXPECT_STREQ(vobCblClauseName(267), "ZEROES");
  EXPECT_EQ(vobCblClauseName(6), nullptr);
}

}  // namespace
