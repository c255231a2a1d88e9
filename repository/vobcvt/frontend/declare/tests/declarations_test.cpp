/*
 * Parses small data divisions and checks the declaration tree, the messages and the lookups that
 * come out. The tree tests walk from globals(), whose head is the root, so next(globals()) is the
 * first record. The message tests count errors and search the written text. The last two tests
 * call the matcher and the qualified lookup directly on the parsed declarations.
 */
#include "grammar/tests/grammar_fixture.h"
#include "names/keyword_table.h"
#include "tree/qualification.h"

namespace vobcbl {
namespace {

class DeclarationsTest : public testing::GrammarTest {};

TEST_F(DeclarationsTest, LowerLevelBecomesSiblingOfTheHigherOne) {
  parse(
      "       01 R.\n"
      "          05 A.\n"
      "             10 B PIC X.\n"
      "             07 C PIC X.\n"
      "          05 D PIC X.\n");
  Tree r = next(globals());
  Tree a = children(r);
  EXPECT_EQ(name(a), "A");
  EXPECT_EQ(name(children(a)), "B");
  // Level 07 is lower than 10 but higher than 05, so C follows B below A, while 05 D returns to
  // the chain of A.
  EXPECT_EQ(name(next(children(a))), "C");
  EXPECT_EQ(name(next(a)), "D");
  EXPECT_EQ(static_cast<n_decl*>(next(children(a)))->parent, a);
}

TEST_F(DeclarationsTest, DuplicatesAndFillers) {
  parse(
      "       01 R.\n"
      "          05 FILLER PIC X.\n"
      "          05 FILLER PIC X.\n"
      "          05 PIC X.\n"
      "          05 PIC X.\n"
      "          05 A PIC X.\n"
      "          05 A PIC X.\n"
      "       01 S.\n"
      "          05 B PIC X.\n"
      "       01 T.\n"
      "          05 B PIC X.\n");
  // Only the second A counts. FILLER and unnamed items may repeat, the two B items have different
  // parents, and the note on the previous declaration is information, not an error.
  EXPECT_EQ(message_count(kError), 1);
  const std::string messages = written_messages();
  EXPECT_NE(messages.find("name multiply declared"), std::string::npos);
  EXPECT_NE(messages.find("previous declaration"), std::string::npos);
}

TEST_F(DeclarationsTest, ReferencesResolveOrAreReportedOnce) {
  parse(
      "       01 R.\n"
      "          05 G.\n"
      "             10 X PIC 9.\n"
      "          05 T PIC X OCCURS 1 TO 5 DEPENDING ON X OF R.\n"
      "          05 U PIC X OCCURS 1 TO 5 DEPENDING ON NOPE.\n"
      "          05 V PIC X OCCURS 1 TO 5 DEPENDING ON NOPE.\n"
      "          05 W PIC X OCCURS 1 TO 5 DEPENDING ON X OF T\n"
      "                     INDEXED BY IX.\n");
  const std::string messages = written_messages();
  // X OF R resolves although X lies one level deeper, in G. NOPE is reported for U only, since V
  // finds the implicit declaration. T has no member X, which gives the second error.
  EXPECT_EQ(message_count(kError), 2) << messages;
  EXPECT_NE(messages.find("name not declared"), std::string::npos);
  EXPECT_NE(messages.find("field not declared"), std::string::npos);
}

TEST_F(DeclarationsTest, AmbiguousNamesListTheirCandidates) {
  parse(
      "       01 S.\n"
      "          05 B PIC 9.\n"
      "       01 T.\n"
      "          05 B PIC 9.\n"
      "          05 C PIC X OCCURS 1 TO 5 DEPENDING ON B.\n");
  const std::string messages = written_messages();
  EXPECT_NE(messages.find("ambiguous data name"), std::string::npos);
  std::size_t possible = 0;
  // Starting at + 1 steps past the match just found; starting at the same place again would never
  // end.
  for (std::size_t at = messages.find("possible declaration"); at != std::string::npos;
       at = messages.find("possible declaration", at + 1))
    ++possible;
  EXPECT_EQ(possible, 2u);
}

TEST_F(DeclarationsTest, QualifierListsMatchAtAnyDepth) {
  parse(
      "       01 C.\n"
      "          05 M.\n"
      "             10 B.\n"
      "                15 A PIC X.\n");
  const tPosition p = no_position;
  // The nesting runs outward: the node for A holds the one for B, which holds the name C. M is
  // left out on purpose of the qualifiers, so the match has to pass over a level.
  Tree q = make_qualification(
      p, p, make_ident("A"), make_ident("A"), 0, p,
      make_qualification(p, p, make_ident("B"), make_ident("B"), 0, p,
                         make_name(p, p, make_ident("C"), make_ident("C"), 0), 1, p),
      1, p);
  Tree list = qualification2list(q);
  std::vector<std::string> names;
  for (Tree t = list; is_type(t, k_identifier); t = list_next(t)) {
    Tree item = static_cast<n_identifier*>(t)->item;
    names.emplace_back(ident_text(is_type(item, k_name)
                                      ? static_cast<n_name*>(item)->ident
                                      : static_cast<n_qualification*>(item)->ident));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  Tree matched = MatchQualifierList(reverse_list(list), globals());
  // The matcher returns the declaration of the first list entry, the outermost qualifier, while
  // the item wanted is stored in the node for A.
  EXPECT_EQ(name(matched), "C");
  EXPECT_EQ(name(static_cast<n_qualification*>(q)->object), "A");
  // Without any qualifier the result is the mark, not NoTree.
  EXPECT_EQ(MatchQualifierList(make_noidentifier(), globals()), object_mark());
}

TEST_F(DeclarationsTest, RmsStatusFieldsQualifyUnderAnyRecordInTheirDialects) {
  parse(
      "       01 F.\n"
      "          05 X PIC 9.\n"
      "       01 RMS-STS PIC 9(9) COMP.\n"
      "       01 RMS-STV PIC 9(9) COMP.\n");
  Tree f = next(globals());
  Tree sts = next(f);
  // Either single bit is enough for RMS-STS, and without the RMS dialects it is not found below F.
  // RMS-FILENAME is an accepted name but has no declaration, and Y gets no special treatment.
  const struct {
    uint32_t dialects;
    const char* name;
    Tree expected;
  } cases[] = {
      {kDialectAll, "RMS-STS", sts},
      {kDialectAll, "RMS-STV", next(sts)},
      {0x800000, "RMS-STS", sts},
      {0x1000000, "RMS-STS", sts},
      {kDialectAll & ~kDialectRmsFields, "RMS-STS", NoTree},
      {kDialectAll, "RMS-FILENAME", NoTree},  // none declared
      {kDialectAll, "Y", NoTree},
  };
  for (const auto& c : cases) {
    set_dialect_set(c.dialects);
    EXPECT_EQ(lookup_qualified(make_ident(c.name), f), c.expected) << c.name << " " << c.dialects;
  }
  // The dialect set outlives the loop, so it is put back before the check of an ordinary member.
  set_dialect_set(kDialectAll);
  EXPECT_EQ(lookup_qualified(make_ident("X"), f), children(f));
}

}  // namespace
}  // namespace vobcbl
