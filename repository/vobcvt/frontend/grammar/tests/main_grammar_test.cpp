/*
 * Feeds short data-division entries to the main grammar and compares what comes back with literal
 * expectations. Results are read in two ways: through the tree returned by parse, whose lists are
 * walked with list_next, and through the declarations reached from globals(), which follow next
 * and children. Errors are seen either as the syntax error count or through message_count and
 * written_messages. Members named in a COPY have to be written before parse is called. Tests that
 * loop over cases repeat the fixture's set-up for each case.
 */
#include <filesystem>

#include "grammar/tests/grammar_fixture.h"

namespace vobcbl {
namespace {

class MainGrammarTest : public testing::GrammarTest {};

TEST_F(MainGrammarTest, OneEntryFillsOnlyTheWorkingStorageList) {
  // Starts at -1 so that the 0 expected below can only have been stored by parse.
  int errors = -1;
  Tree root = parse("       01 A PIC X.\n", &errors);
  EXPECT_EQ(errors, 0);
  auto* d = as<n_data_division>(root, k_data_division);
  ASSERT_NE(d, nullptr);
  // A section without entries still points to a real node, so Kind can be read through each
  // pointer. Code that looks for an empty section has to test the node's kind, not compare with
  // NoTree.
  for (Tree empty : {d->schema_section, d->file_section, d->subschema_section, d->virtual_storage,
                     d->local_storage, d->linkage, d->communication, d->report, d->screen})
    EXPECT_NE(kind_name(empty->Kind)[0], '\0') << "list present";
  // The kind that marks an empty list depends on the section: sub-schema and linkage share the one
  // for data descriptions, while schema, communication and report each have their own.
  EXPECT_TRUE(is_type(d->schema_section, k_noschema_description));
  EXPECT_TRUE(is_type(d->subschema_section, k_nodata_description_entry));
  EXPECT_TRUE(is_type(d->linkage, k_nodata_description_entry));
  EXPECT_TRUE(is_type(d->communication, k_nocommunication_description));
  EXPECT_TRUE(is_type(d->report, k_noreport_description));
  auto* a = as<n_format_1>(d->working_storage, k_format_1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->level, 1);
  EXPECT_EQ(ident_text(a->ident), "A");
  auto* pic = as<n_picture>(a->clauses, k_picture);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(string_text(pic->string), "X");
  // The single entry is followed by an end node, not by null; it is the same kind that stands
  // alone in an empty linkage section.
  EXPECT_TRUE(is_type(list_next(d->working_storage), k_nodata_description_entry));
}

TEST_F(MainGrammarTest, PicturesAreNormalisedAndKeptAsWritten) {
  // Leading zeros in a repeat count vanish from both forms, so only letter case tells them apart:
  // s9(05) gives S9(5) as the normalised string and s9(5) as the spelling.
  const struct {
    const char* picture;
    const char* normalised;
    const char* written;
  } cases[] = {
      {"s9(05)", "S9(5)", "s9(5)"},      {"X(010)", "X(10)", "X(10)"},
      {"9(5)V99", "9(5)V99", "9(5)V99"}, {"---,--9.99", "---,--9.99", "---,--9.99"},
      {"ZZ9.99-", "ZZ9.99-", "ZZ9.99-"},
  };
  for (const auto& c : cases) {
    // Runs init_declarations and start_directives again, because every case declares its own 01 A.
    SetUp();
    Tree root = parse(std::string("       01 A PIC ") + c.picture + ".\n");
    auto* pic = as<n_picture>(first<n_format_1>(root, k_format_1)->clauses, k_picture);
    ASSERT_NE(pic, nullptr) << c.picture;
    EXPECT_EQ(string_text(pic->string), c.normalised);
    EXPECT_EQ(string_text(pic->spelling), c.written);
    TearDown();
  }
}

TEST_F(MainGrammarTest, ClauseCodes) {
  Tree root = parse(
      "       01 R.\n"
      "          05 A PIC S9(4) COMP-3 SIGN IS TRAILING SEPARATE.\n"
      "          05 B USAGE IS PACKED-DECIMAL PIC 9.\n"
      "          05 C PIC X OCCURS 10 TIMES.\n"
      "          05 N PIC 99.\n"
      "          05 D PIC X OCCURS 1 TO 10 DEPENDING ON N.\n"
      "          05 E PIC X VALUE SPACES JUSTIFIED RIGHT.\n");
  // One vector per format 1 entry, holding the clause codes in source order. Usage, sign and
  // occurs clauses are followed at once by their own values.
  std::vector<std::vector<uint16_t>> codes;
  for (Tree t = static_cast<n_data_division*>(root)->working_storage; t; t = list_next(t)) {
    auto* f = as<n_format_1>(t, k_format_1);
    // The walk goes on to null and therefore also visits the end node, which as turns into a null
    // pointer.
    if (!f) continue;
    std::vector<uint16_t> entry;
    // is_type also accepts kinds derived from k_data_clause, so pictures, usages and signs all
    // pass, and the node that ends the clause list stops the loop.
    for (Tree c = f->clauses; is_type(c, k_data_clause); c = list_next(c)) {
      entry.push_back(static_cast<n_data_clause*>(c)->code);
      if (auto* u = as<n_usage>(c, k_usage)) entry.push_back(u->usage);
      if (auto* s = as<n_sign>(c, k_sign)) entry.push_back(s->sign);
      if (auto* o = as<n_occurs>(c, k_occurs)) {
        // The cast keeps the low 16 bits. OCCURS 10 TIMES has no lower bound and shows up as
        // 0xFFFF, 10, 0, whereas OCCURS 1 TO 10 DEPENDING ON N gives 1, 10, 1.
        entry.push_back(static_cast<uint16_t>(o->min));
        entry.push_back(static_cast<uint16_t>(o->max));
        entry.push_back(is_type(o->depending, k_name));
      }
    }
    codes.push_back(entry);
  }
  // The empty first vector is R, which has no clauses. A reads as picture 56, usage 57 with 73,
  // sign 58 with 89. B starts with 57 because its USAGE is written before its PIC, and
  // PACKED-DECIMAL yields 69 where COMP-3 yields 73.
  const std::vector<std::vector<uint16_t>> expected = {
      {},   {56, 57, 73, 58, 89}, {57, 69, 56}, {56, 59, 0xFFFF, 10, 0},
      {56}, {56, 59, 1, 10, 1},   {56, 65, 63},
  };
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(message_count(kError), 0);
}

TEST_F(MainGrammarTest, ObjectReferencesCarryTheMetaclassFlag) {
  const struct {
    const char* clause;
    uint8_t metaclass;
    bool named;
  } cases[] = {
      {"USAGE IS OBJECT REFERENCE METACLASS OF ACCT", 1, true},
      {"OBJECT REFERENCE METACLASS ACCT", 1, true},
      {"OBJECT REFERENCE ACCT", 0, true},
      {"USAGE OBJECT REFERENCE", 0, false},
  };
  for (const auto& c : cases) {
    SetUp();
    // The class name is resolved like any data name.
    Tree root = parse(std::string("       01 A ") + c.clause + ".\n       01 ACCT PIC X.\n");
    // ACCT is declared after the entry that refers to it. No error is raised because parse calls
    // check_names only once the whole text has been read.
    EXPECT_EQ(message_count(kError), 0) << c.clause;
    auto* ref = as<n_usage_obj_ref>(first<n_format_1>(root, k_format_1)->clauses, k_usage_obj_ref);
    ASSERT_NE(ref, nullptr) << c.clause;
    EXPECT_TRUE(is_type(ref, k_usage));
    EXPECT_EQ(ref->code, 57);
    EXPECT_EQ(ref->usage, 85);
    // The flag is held in native, and METACLASS sets it with or without OF.
    EXPECT_EQ(ref->native, c.metaclass) << c.clause;
    // With no class written, class_name holds something other than a k_name node.
    EXPECT_EQ(is_type(ref->class_name, k_name), c.named) << c.clause;
    TearDown();
  }
}

TEST_F(MainGrammarTest, ConditionValuesWithThrough) {
  Tree root = parse(
      "       01 S PIC 9.\n"
      "          88 OK VALUES 1 THRU 5, 9.\n");
  auto* cond = first<n_format_3>(root, k_format_3);
  ASSERT_NE(cond, nullptr);
  // Each item of the VALUES list is an expression node. 1 THRU 5 is one item holding a binary node
  // with 1 on the left and 5 on the right, and 9 is a second item holding a plain integer.
  auto* v1 = as<n_expression>(cond->values, k_expression);
  ASSERT_NE(v1, nullptr);
  auto* thru = as<n_binary>(v1->item, k_binary);
  ASSERT_NE(thru, nullptr);
  EXPECT_EQ(thru->operator_, 251);
  EXPECT_EQ(static_cast<n_integer*>(thru->left)->value, 1);
  EXPECT_EQ(static_cast<n_integer*>(thru->right)->value, 5);
  auto* v2 = as<n_expression>(v1->next, k_expression);
  ASSERT_NE(v2, nullptr);
  EXPECT_EQ(static_cast<n_integer*>(v2->item)->value, 9);
  EXPECT_TRUE(is_type(v2->next, k_noexpression_l));
}

TEST_F(MainGrammarTest, FigurativeCodesBySpelling) {
  Tree root = parse(
      "       01 R.\n"
      "          05 A PIC X VALUE SPACE.\n"
      "          05 B PIC X VALUE ZEROES.\n"
      "          05 C PIC X VALUE ZEROS.\n"
      "          05 D PIC X VALUE ZERO.\n"
      "          05 E PIC X(3) VALUE ALL SPACES.\n");
  std::vector<uint16_t> codes;
  for (Tree t = static_cast<n_data_division*>(root)->working_storage; t; t = list_next(t)) {
    auto* f = as<n_format_1>(t, k_format_1);
    if (!f) continue;
    for (Tree c = f->clauses; is_type(c, k_data_clause); c = list_next(c)) {
      auto* v = as<n_value_is>(c, k_value_is);
      if (!v) continue;
      Tree operand = v->values;
      // ALL wraps its literal in a unary node, so E adds two codes: 154 for the operator, then 260
      // for SPACES.
      if (auto* u = as<n_unary>(operand, k_unary)) {
        codes.push_back(u->operator_);
        operand = u->operand;
      }
      codes.push_back(static_cast<n_figurative_literal*>(operand)->code);
    }
  }
  // These codes are not terminal numbers; 259 is TRAILING there. They also keep apart spellings
  // that share a terminal: SPACE gives 259 and SPACES 260, ZEROES 267 and ZEROS 257.
  EXPECT_EQ(codes, (std::vector<uint16_t>{259, 267, 257, 131, 154, 260}));
}

TEST_F(MainGrammarTest, CommentsGoWithTheEntryBefore) {
  Tree root = parse(
      "      * before\n"
      "       01 A PIC X.\n"
      "      * between\n"
      "       01 B PIC X.\n");
  // Both lines land in one comment node, even the one written ahead of A, so the first such node
  // must hold two texts.
  auto* comment = first<n_d_comment>(root, k_d_comment);
  ASSERT_NE(comment, nullptr);
  std::vector<std::string> texts;
  for (Tree t = comment->text; is_type(t, k_text); t = list_next(t))
    texts.emplace_back(string_text(static_cast<n_text*>(t)->content));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("before"), std::string::npos);
  EXPECT_NE(texts[1].find("between"), std::string::npos);
}

TEST_F(MainGrammarTest, CopyStatementsOpenTheirMembers) {
  // Both COPY statements read this one member, which shows that REPLACING affects its own
  // statement only: the field is NEW-FIELD under R and again PFX-FIELD under S.
  write_file("CUSTMEM", "           05 PFX-FIELD PIC X.\n");
  Tree root = parse(
      "       01 R.\n"
      "           COPY CUSTMEM REPLACING LEADING ==PFX-== BY ==NEW-==.\n"
      "       01 S.\n"
      "           COPY CUSTMEM.\n");
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  // The first declaration from globals() is not one of the text's records; those begin at the one
  // after it.
  Tree r = next(globals());
  EXPECT_EQ(name(r), "R");
  EXPECT_EQ(name(children(r)), "NEW-FIELD");
  EXPECT_EQ(name(children(next(r))), "PFX-FIELD");
  auto* copy = first<n_data_desc_copy>(root, k_data_desc_copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(is_type(copy->statement, k_s_copy));
}

TEST_F(MainGrammarTest, MissingMemberIsAnError) {
  parse(
      "       01 R.\n"
      "           COPY NOWHERE.\n");
  EXPECT_EQ(message_count(kError), 1);
  EXPECT_NE(written_messages().find("cannot access include file"), std::string::npos);
}

TEST_F(MainGrammarTest, EntryHeaderWithCopy) {
  write_file("CUSTMEM", "           05 A PIC X.\n");
  Tree root = parse("       01 R COPY CUSTMEM.\n");
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  // Source order after the list is turned round: the statement, R, A.
  Tree t = static_cast<n_data_division*>(root)->working_storage;
  EXPECT_TRUE(is_type(t, k_data_desc_copy));
  // An entry header cut short by COPY has its own kind, so a search for k_format_1 in this list
  // finds A, not R.
  EXPECT_TRUE(is_type(list_next(t), k_format_copy));
  EXPECT_TRUE(is_type(list_next(list_next(t)), k_format_1));
  Tree r = next(globals());
  EXPECT_EQ(name(r), "R");
  EXPECT_EQ(name(children(r)), "A");
}

TEST_F(MainGrammarTest, ReplaceStatementCoversTheRestOfTheSource) {
  parse(
      "           REPLACE ==OLD== BY ==NEW==.\n"
      "       01 OLD PIC X.\n");
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  EXPECT_EQ(name(next(globals())), "NEW");
}

TEST_F(MainGrammarTest, RenamesConstantsAndUnnamedEntries) {
  Tree root = parse(
      "       01 R.\n"
      "          05 A PIC X.\n"
      "          05 PIC X.\n"
      "          05 FILLER PIC X.\n"
      "       66 RN RENAMES A.\n"
      "       78 K VALUE 10.\n");
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  auto* renames = first<n_format_2>(root, k_format_2);
  ASSERT_NE(renames, nullptr);
  EXPECT_EQ(name(static_cast<n_name*>(renames->renames)->object), "A");
  auto* constant = first<n_format_4>(root, k_format_4);
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(static_cast<n_integer*>(constant->value)->value, 10);
  Tree r = next(globals());
  EXPECT_EQ(name(children(r)), "A");
  // An entry with no name carries no_ident, while a written FILLER keeps that word as its name.
  EXPECT_EQ(static_cast<n_decl*>(next(children(r)))->ident, no_ident);
  EXPECT_EQ(name(next(next(children(r)))), "FILLER");
  // The level 66 entry joins the children of R behind the three 05 entries, although it
  // redescribes one of them.
  EXPECT_EQ(name(next(next(next(children(r))))), "RN");
}

TEST_F(MainGrammarTest, SyntaxErrorsAreCountedAndRepaired) {
  int errors = 0;
  Tree root = parse("       01 A PIC X VALUE.\n", &errors);
  EXPECT_GT(errors, 0);
  // A tree is still returned after a syntax error, so callers must look at the count to learn of
  // the failure.
  EXPECT_NE(root, NoTree);
  int empty_errors = 0;
  SetUp();
  parse("", &empty_errors);
  // Empty text counts as exactly one syntax error.
  EXPECT_EQ(empty_errors, 1);
}

}  // namespace
}  // namespace vobcbl
