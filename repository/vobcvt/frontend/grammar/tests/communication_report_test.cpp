// Copybooks of communication descriptions (CD) and report descriptions
// (RD), and the identifiers, expressions and conditions of report groups.
#include "grammar/tests/grammar_fixture.h"

namespace vobcbl {
namespace {

// The helpers go from copybook text down to one node. They return null as soon as a step finds
// another kind of node, so a test must check the result before it reads fields.
class CommunicationReportTest : public testing::GrammarTest {
 protected:
  n_data_division* division(const std::string& text) {
    Tree root = parse(text);
    return as<n_data_division>(root, k_data_division);
  }
  // The report groups of the first RD.
  n_report_group_description* group(const std::string& text, int index = 0) {
    n_data_division* d = division(text);
    if (!d) return nullptr;
    auto* rd = as<n_report_description>(d->report, k_report_description);
    if (!rd) return nullptr;
    Tree g = rd->groups;
    // The index counts from 0 in source order, and the walk stops early at NoTree when there are
    // fewer groups.
    for (int i = 0; i < index && g; ++i) g = list_next(g);
    return as<n_report_group_description>(g, k_report_group_description);
  }
  // The operand of the first SOURCE clause of a group of one clause.
  Tree source(const std::string& operand) {
    // Seven blanks put RD and the level number in column 8, where area A of the fixed source
    // format begins.
    auto* g = group("       RD R.\n       01 G SOURCE " + operand + ".\n");
    if (!g) return NoTree;
    auto* s = as<n_g_source>(g->clauses, k_g_source);
    return s ? s->operand : NoTree;
  }
  // Lists the node kinds in chain order, the closing "no..." node included, which is why the
  // expected lists end with one. NoTree gives an empty result, and a node linked to itself ends
  // the walk without being listed.
  static std::vector<std::string> kinds(Tree list) {
    std::vector<std::string> out;
    for (Tree t = list; t != NoTree && list_next(t) != t; t = list_next(t)) {
      out.emplace_back(kind_name(t->Kind));
      if (list_next(t) == NoTree) break;
    }
    return out;
  }
  static std::string slot(const NameSlot& s) { return std::string(ident_text(s.ident)); }
};

TEST_F(CommunicationReportTest, TwoCommunicationDescriptionsWithTheirRecords) {
  n_data_division* d = division(
      "       CD IN-CD FOR INITIAL INPUT\n"
      "           SYMBOLIC QUEUE IS Q1 MESSAGE COUNT IS MC1.\n"
      "       01 IN-REC.\n"
      "          05 IN-TEXT PIC X(80).\n"
      "       CD OUT-CD FOR OUTPUT\n"
      "           DESTINATION COUNT IS DC DESTINATION TABLE OCCURS 3 TIMES\n"
      "           INDEXED BY IX ERROR KEY IS EK SYMBOLIC DESTINATION IS DEST.\n"
      "       01 OUT-REC PIC X(10).\n"
      "       01 OUT-REC-2 PIC X(20).\n");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  // Sections that do not occur are held as their empty-list nodes, not as NoTree.
  EXPECT_TRUE(is_type(d->working_storage, k_nodata_description_entry));
  EXPECT_TRUE(is_type(d->report, k_noreport_description));
  // The section code stays at the last section met: 9 after a CD, while the RD test further down
  // expects 10.
  EXPECT_EQ(section_code(), 9);

  auto* in = as<n_input>(d->communication, k_input);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(ident_text(in->ident), "IN-CD");
  EXPECT_EQ(in->initial, 1);
  EXPECT_EQ(slot(in->queue), "Q1");
  EXPECT_EQ(slot(in->message_count), "MC1");
  // The header names no first sub-queue, and a slot that is not named holds FILLER.
  EXPECT_EQ(slot(in->sub_queue_1), "FILLER");
  // The 01 and its 05 stand side by side in one flat list; the nesting shows in the declarations,
  // not in this chain.
  EXPECT_EQ(kinds(in->records),
            (std::vector<std::string>{"format_1", "format_1", "nodata_description_entry"}));

  auto* out = as<n_output>(list_next(in), k_output);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(ident_text(out->ident), "OUT-CD");
  EXPECT_EQ(slot(out->destination_count), "DC");
  EXPECT_EQ(slot(out->error_key), "EK");
  EXPECT_EQ(slot(out->symbolic_destination), "DEST");
  // The number in OCCURS 3 TIMES is kept as the table size, and INDEXED BY as a separate list of
  // identifiers.
  EXPECT_EQ(out->destination_table, 3);
  EXPECT_TRUE(is_type(out->indexed_by, k_identifier));
  // Here the two entries are both 01 records. Each belongs to the CD before it, so a CD may have
  // several records.
  EXPECT_EQ(kinds(out->records),
            (std::vector<std::string>{"format_1", "format_1", "nodata_description_entry"}));
  EXPECT_TRUE(is_type(list_next(out), k_nocommunication_description));
}

TEST_F(CommunicationReportTest, ACopyInTheHeaderBringsTheDescription) {
  // The member begins in the middle of the CD header and supplies the period that ends it. The
  // period after CDMEM belongs to the COPY statement alone.
  write_file("CDMEM",
             "           FOR INPUT SYMBOLIC QUEUE IS Q1 STATUS KEY IS SK.\n"
             "       01 IN-REC.\n"
             "          05 IN-TEXT PIC X(80).\n");
  n_data_division* d = division("       CD IN-CD COPY CDMEM.\n");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  // Source order after the list is turned round: the statement, then the CD.
  auto* copy = as<n_communication_desc_copy>(d->communication, k_communication_desc_copy);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(is_type(copy->statement, k_s_copy));
  auto* in = as<n_input>(list_next(copy), k_input);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(ident_text(in->ident), "IN-CD");
  EXPECT_EQ(slot(in->queue), "Q1");
  EXPECT_EQ(slot(in->status_key), "SK");
  EXPECT_EQ(kinds(in->records),
            (std::vector<std::string>{"format_1", "format_1", "nodata_description_entry"}));
  EXPECT_TRUE(is_type(list_next(in), k_nocommunication_description));
  // The first global is not the CD, so the walk starts at the one after it.
  Tree cd = next(globals());
  EXPECT_EQ(name(cd), "IN-CD");
  // The first child of a CD is the implicit record of its fields, so the written record IN-REC is
  // the second.
  EXPECT_EQ(name(next(children(cd))), "IN-REC");
}

TEST_F(CommunicationReportTest, TheFieldsOfACommunicationDescriptionAreAnImplicitRecord) {
  division(
      "       CD TERM FOR I-O MD MT TID FILLER EK SK.\n"
      "       01 TERM-REC PIC X(80).\n");
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  Tree cd = next(globals());
  EXPECT_EQ(name(cd), "TERM");
  // 95 is the level of a CD declaration, as 96 is that of an RD.
  EXPECT_EQ(static_cast<n_decl*>(cd)->level, 95);
  Tree fields = children(cd);
  // The six names are declared under an unnamed level 1 record that comes before TERM-REC.
  EXPECT_EQ(name(fields), "FILLER");
  EXPECT_EQ(static_cast<n_decl*>(fields)->level, 1);
  std::vector<std::string> names;
  // The fourth name is written as FILLER and must still appear, as it keeps the later fields in
  // their places.
  for (Tree f = children(fields); f; f = next(f)) names.push_back(name(f));
  EXPECT_EQ(names, (std::vector<std::string>{"MD", "MT", "TID", "FILLER", "EK", "SK"}));
  EXPECT_EQ(name(next(fields)), "TERM-REC");
  auto* io = as<n_i_o>(static_cast<n_decl*>(cd)->entry, k_i_o);
  ASSERT_NE(io, nullptr);
  // TID is the third name by position, which is the symbolic terminal. The node is reached through
  // the declaration's entry, so that link is tested too.
  EXPECT_EQ(slot(io->symbolic_terminal), "TID");
}

TEST_F(CommunicationReportTest, InputFieldsByClauseOrAllElevenByPosition) {
  // The rows cover fields named by clause, all eleven by position, and none at all. In the second
  // row TL is the eighth name and SK the tenth, which fixes the order of the slots.
  const struct {
    const char* header;
    const char* text_length;
    const char* status_key;
  } cases[] = {
      {"CD C INPUT TEXT LENGTH IS TL STATUS KEY SK END KEY EK", "TL", "SK"},
      {"CD C INPUT Q S1 S2 S3 MD MT SRC TL EK SK MC", "TL", "SK"},
      {"CD C INPUT", "FILLER", "FILLER"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh fixture so that its error count is its own. The framework also calls
    // SetUp before the body and TearDown after it, so both must bear being called twice in a row.
    SetUp();
    n_data_division* d = division(std::string("       ") + c.header + ".\n");
    EXPECT_EQ(message_count(kError), 0) << c.header << written_messages();
    auto* in = d ? as<n_input>(d->communication, k_input) : nullptr;
    ASSERT_NE(in, nullptr) << c.header;
    EXPECT_EQ(slot(in->text_length), c.text_length) << c.header;
    EXPECT_EQ(slot(in->status_key), c.status_key) << c.header;
    TearDown();
  }
}

TEST_F(CommunicationReportTest, ReportDescriptionClauses) {
  // FINAL, A and B are used before the 01 entries for A and B are read, and no error is expected,
  // so a control name may be declared after its use.
  n_data_division* d = division(
      "       RD R CONTROLS ARE FINAL A B\n"
      "            PAGE LIMIT IS 60 LINES HEADING 1 FIRST DETAIL 5 FOOTING 58\n"
      "            WITH CODE 'X' IS GLOBAL.\n"
      "       01 A PIC X.\n"
      "       01 B PIC X.\n");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  auto* rd = as<n_report_description>(d->report, k_report_description);
  ASSERT_NE(rd, nullptr);
  EXPECT_EQ(ident_text(rd->ident), "R");
  // Source order, with the end node last: the actions build this list backwards, and a lost or
  // doubled reversal would show here.
  EXPECT_EQ(kinds(rd->clauses), (std::vector<std::string>{"r_control", "r_page", "r_code",
                                                          "r_global", "noreport_clause"}));
  auto* control = static_cast<n_r_control*>(rd->clauses);
  EXPECT_EQ(control->final, 1);
  EXPECT_EQ(kinds(control->names),
            (std::vector<std::string>{"identifier", "identifier", "noidentifier"}));
  auto* page = static_cast<n_r_page*>(list_next(rd->clauses));
  EXPECT_EQ(page->lines, 60);
  std::vector<int> items;
  // The loop ends at the first node of another kind, which is the end node of the list.
  for (Tree t = page->limits; is_type(t, k_expression_word); t = list_next(t))
    items.push_back(static_cast<n_expression_word*>(t)->word);
  // HEADING, FIRST DETAIL and FOOTING. LAST DETAIL would be 96 and is not written, so the codes
  // have a gap.
  EXPECT_EQ(items, (std::vector<int>{94, 95, 97}));
  EXPECT_EQ(section_code(), 10);
  Tree decl = next(globals());
  EXPECT_EQ(name(decl), "R");
  EXPECT_EQ(static_cast<n_decl*>(decl)->level, 96);
}

TEST_F(CommunicationReportTest, LineThenNextGroupOrNextPage) {
  auto* g = group("       RD R.\n       05 LINE 3 NEXT GROUP PLUS 2.\n");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  EXPECT_EQ(kinds(g->clauses),
            (std::vector<std::string>{"g_line_number", "g_next_group", "noreport_group_clause"}));
  EXPECT_EQ(static_cast<n_g_line_number*>(g->clauses)->mode, 0);
  EXPECT_EQ(static_cast<n_g_line_number*>(g->clauses)->number, 3);
  auto* next_group = static_cast<n_g_next_group*>(list_next(g->clauses));
  EXPECT_EQ(next_group->mode, 99);
  EXPECT_EQ(next_group->number, 2);

  SetUp();
  g = group("       RD R.\n       05 LINE 3 NEXT PAGE.\n");
  ASSERT_NE(g, nullptr);
  // One clause only: NEXT PAGE was taken into the LINE clause, changing its mode to 98 and keeping
  // the 3.
  EXPECT_EQ(kinds(g->clauses),
            (std::vector<std::string>{"g_line_number", "noreport_group_clause"}));
  EXPECT_EQ(static_cast<n_g_line_number*>(g->clauses)->mode, 98);
  EXPECT_EQ(static_cast<n_g_line_number*>(g->clauses)->number, 3);
}

TEST_F(CommunicationReportTest, ReportGroupClauses) {
  // The last argument, 1, skips T, the first 01 after the RD, so g is H. D and S are then reached
  // through the chain.
  auto* g = group(
      "       RD R CONTROL IS T.\n"
      "       01 T PIC X.\n"
      "       01 H TYPE IS CONTROL HEADING T.\n"
      "       01 D TYPE DE USAGE DISPLAY PIC 9(3) SIGN TRAILING SEPARATE\n"
      "            JUSTIFIED RIGHT BLANK WHEN ZERO COLUMN NUMBER IS 12\n"
      "            VALUE 'A' GROUP INDICATE.\n"
      "       01 S SUM T UPON D RESET ON FINAL.\n",
      1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(message_count(kError), 0) << written_messages();
  EXPECT_EQ(ident_text(g->ident), "H");
  auto* type = as<n_g_type>(g->clauses, k_g_type);
  ASSERT_NE(type, nullptr);
  // CONTROL HEADING in two words gives the same 102 as the short form CH.
  EXPECT_EQ(type->type, 102);
  EXPECT_TRUE(is_type(type->operand, k_name));
  auto* d = as<n_report_group_description>(list_next(g), k_report_group_description);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(kinds(d->clauses),
            (std::vector<std::string>{"g_type", "g_usage", "g_picture", "g_sign", "g_justified",
                                      "g_blank", "g_column", "g_value", "g_group",
                                      "noreport_group_clause"}));
  // The short word DE gives the code of DETAIL.
  EXPECT_EQ(static_cast<n_g_type*>(d->clauses)->type, 103);
  Tree c = list_next(d->clauses);
  EXPECT_EQ(static_cast<n_g_usage*>(c)->usage, 14);
  c = list_next(c);
  EXPECT_EQ(string_text(static_cast<n_g_picture*>(c)->string), "9(3)");
  c = list_next(c);
  EXPECT_EQ(static_cast<n_g_sign*>(c)->sign, 89);
  // Three steps lead from the sign clause over JUSTIFIED and BLANK to COLUMN.
  for (int i = 0; i < 3; ++i) c = list_next(c);
  EXPECT_EQ(static_cast<n_g_column*>(c)->column, 12);
  auto* s = as<n_report_group_description>(list_next(d), k_report_group_description);
  ASSERT_NE(s, nullptr);
  auto* sum = as<n_g_sum>(s->clauses, k_g_sum);
  ASSERT_NE(sum, nullptr);
  EXPECT_TRUE(is_type(sum->operands, k_identifier));
  EXPECT_TRUE(is_type(sum->upon, k_identifier));
  // Set by RESET ON FINAL; a RESET on a name would leave it 0.
  EXPECT_EQ(sum->reset, 1);
}

TEST_F(CommunicationReportTest, IdentifiersInReportGroups) {
  const char* declared = "       01 X PIC X(9).\n       01 N PIC 9.\n       01 I PIC 9.\n";
  // The kind is that of the outermost node. X(1)(2:3) is a reference modification around a
  // subscription, and a colon inside the first parentheses, as in X(I:2), makes a modification
  // without any subscript.
  const struct {
    const char* operand;
    const char* kind;
    const char* inner;  // the modified or subscripted item, if any
  } cases[] = {
      {"X(1, 2)", "subscription", "name"},
      {"X(I:2)", "ref_modification", "name"},
      {"X(1)(2:3)", "ref_modification", "subscription"},
      {"X(ALL)", "subscription", "name"},
      {"FUNCTION CURRENT-DATE (1:8)", "ref_modification", "function_call"},
      {"FUNCTION UPPER-CASE (X)", "function_call", ""},
      {"FUNCTION LENGTH (X)", "function_call", ""},
  };
  for (const auto& c : cases) {
    SetUp();
    auto* g =
        group(std::string("       RD R.\n       01 G SOURCE ") + c.operand + ".\n" + declared);
    ASSERT_NE(g, nullptr) << c.operand;
    EXPECT_EQ(message_count(kError), 0) << c.operand << written_messages();
    auto* s = as<n_g_source>(g->clauses, k_g_source);
    ASSERT_NE(s, nullptr) << c.operand;
    EXPECT_STREQ(kind_name(s->operand->Kind), c.kind) << c.operand;
    // Only modified and subscripted items have an inner node to compare. A plain function call
    // runs neither branch, so its empty inner text is not looked at.
    if (auto* r = as<n_ref_modification>(s->operand, k_ref_modification)) {
      EXPECT_STREQ(kind_name(r->modified->Kind), c.inner) << c.operand;
    }
    if (auto* sub = as<n_subscription>(s->operand, k_subscription)) {
      EXPECT_STREQ(kind_name(sub->subscripted->Kind), c.inner) << c.operand;
      // The subscription must point at the declaration that a lookup of X finds, not merely hold
      // the name.
      EXPECT_EQ(static_cast<n_decl*>(sub->object), static_cast<n_decl*>(lookup(make_ident("X"))))
          << c.operand;
    }
    TearDown();
  }
  // The last round of the loop has already called TearDown, so the fixture is set up again before
  // the next parse.
  SetUp();
  auto* f = as<n_function_call>(source("FUNCTION UPPER-CASE (X)"), k_function_call);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(kinds(f->arguments), (std::vector<std::string>{"expression", "noexpression_l"}));
}

TEST_F(CommunicationReportTest, ExpressionsAndConditionsInSubscripts) {
  const char* declared =
      "       01 X PIC X.\n       01 N PIC 9.\n       01 A PIC 9.\n       01 B PIC 9.\n";
  // Parses the text as the subscript of X and returns the item of the first expression. It calls
  // SetUp itself but leaves TearDown to the caller, because the returned nodes are still to be
  // read.
  auto subscript = [&](const std::string& text) -> Tree {
    SetUp();
    auto* g = group("       RD R.\n       01 G SOURCE X(" + text + ").\n" + declared);
    auto* s = g ? as<n_g_source>(g->clauses, k_g_source) : nullptr;
    auto* sub = s ? as<n_subscription>(s->operand, k_subscription) : nullptr;
    EXPECT_EQ(message_count(kError), 0) << text << written_messages();
    return sub ? static_cast<n_expression*>(sub->subscripts)->item : NoTree;
  };
  // 'N -1' and 'N - 1' give the same tree.
  for (const char* text : {"N -1", "N - 1"}) {
    // In N -1 the sign stands right before the digit, yet the result must be a subtraction with 1
    // on the right, not N followed by the literal -1.
    auto* b = as<n_binary>(subscript(text), k_binary);
    ASSERT_NE(b, nullptr) << text;
    EXPECT_EQ(b->operator_, 143) << text;
    auto* one = as<n_integer>(b->right, k_integer);
    ASSERT_NE(one, nullptr) << text;
    EXPECT_EQ(one->value, 1) << text;
    TearDown();
  }
  {
    // Checks precedence from the outside in: plus at the top, the product as its right operand,
    // and the power, 245, as the right operand of the product. The tree is N + (2 * (A ** 2)).
    auto* b = as<n_binary>(subscript("N + 2 * A ** 2"), k_binary);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->operator_, 142);
    auto* product = as<n_binary>(b->right, k_binary);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->operator_, 243);
    EXPECT_EQ(as<n_binary>(product->right, k_binary)->operator_, 245);
    TearDown();
  }
  // Conditions in parentheses: relations, AND/OR/NOT, class and sign
  // tests, and a name closed before "(" and a relation.
  const struct {
    const char* text;
    int code;  // of the outermost node
  } conditions[] = {
      {"(A = 1)", 235},
      {"(A NOT = 1)", 249},
      {"(A IS GREATER THAN OR EQUAL TO B)", 237},
      {"(A NOT < B)", 237},
      {"(A > 1 AND B < 2 OR N = 3)", 248},
      {"(NOT A = 1)", 253},
      {"(A IS NUMERIC)", 252},
      {"(A IS NOT NUMERIC)", 253},
      {"(A POSITIVE)", 255},
      {"(A IS ZERO)", 131},
      {"(A 'X')", 235},
      {"(A (= 1 OR = 2))", 0},
  };
  for (const auto& c : conditions) {
    auto* p = as<n_parentheses>(subscript(c.text), k_parentheses);
    ASSERT_NE(p, nullptr) << c.text;
    Tree inner = p->inner;
    // The code is read from a binary or a unary node; -1 stands for any other kind, and no row
    // expects it. The 0 in the last row is therefore the operator of a real node.
    const int code = is_type(inner, k_binary)  ? static_cast<n_binary*>(inner)->operator_
                     : is_type(inner, k_unary) ? static_cast<n_unary*>(inner)->operator_
                                               : -1;
    EXPECT_EQ(code, c.code) << c.text;
    TearDown();
  }
}

TEST_F(CommunicationReportTest, QualifiedNamesAndUndeclaredOnes) {
  // None of the three names is declared here. The tree is built all the same, with A outermost and
  // C innermost, and the missing declaration only shows in the messages.
  Tree q = source("A IN B OF C");
  auto* a = as<n_qualification>(q, k_qualification);
  ASSERT_NE(a, nullptr);
  auto* b = as<n_qualification>(a->qualifier, k_qualification);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(is_type(b->qualifier, k_name));
  EXPECT_NE(written_messages().find("not declared"), std::string::npos);
}

TEST_F(CommunicationReportTest, AMissingPeriodIsRepaired) {
  int errors = 0;
  // The text ends where the period of the group should stand. That counts as one error, and
  // parsing goes on as if the period were there.
  Tree root = parse("       RD R.\n       01 G LINE 1\n", &errors);
  EXPECT_EQ(errors, 1);
  EXPECT_NE(written_messages().find("found/expected : _EOF_ / ."), std::string::npos);
  auto* rd =
      as<n_report_description>(static_cast<n_data_division*>(root)->report, k_report_description);
  ASSERT_NE(rd, nullptr);
  auto* g = as<n_report_group_description>(rd->groups, k_report_group_description);
  ASSERT_NE(g, nullptr);
  // The LINE clause was read before the error and must survive the repair as part of its group.
  EXPECT_TRUE(is_type(g->clauses, k_g_line_number));
}

}  // namespace
}  // namespace vobcbl
