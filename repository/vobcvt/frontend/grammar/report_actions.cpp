// Actions of the main grammar for report descriptions: the RD header with
// its clauses and the report groups with theirs.
#include "declare/declarations.h"
#include "grammar/main_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "source/include_levels.h"

namespace vobcbl {
namespace {

constexpr int kwLINE = 148;

// Marks an operand that was not written, so that operand fields hold a node and not NoTree.
Tree no_operand() { return make_noexpression(no_position, no_position); }

Tree integer_of(const tScanAttribute& t) {
  return make_integer(t.Position, t.EndPosition, static_cast<int32_t>(t.value2), t.value1,
                      t.replaced);
}

// The shift is added before narrowing to 16 bits. Group nodes and their declarations both take the
// level from here, so the two agree.
uint16_t level_of(const ParseValue& v) {
  return static_cast<uint16_t>(v.token.value2 + v.token.level_shift);
}

// A TYPE by its words: RH, PH, CH, DE(TAIL), CF, PF, RF, or REPORT, PAGE
// and CONTROL followed by HEADING or FOOTING.
uint16_t type_code(int first, int second) {
  // Only the three two-word forms look at this. CONTROL followed by 121 gives 102, while CONTROL
  // with any other second word, or with the 0 the one-word actions pass, gives 104.
  const bool heading = second == 121;
  switch (first) {
    case 219:
      return 100;  // RH
    case 190:
      return 101;  // PH
    case 38:
      return 102;  // CH
    case 78:
      return 103;  // DETAIL
    case 37:
      return 104;  // CF
    case 189:
      return 105;  // PF
    case 218:
      return 106;  // RF
    case 213:
      return heading ? 100 : 106;  // REPORT
    case 186:
      return heading ? 101 : 105;  // PAGE
    case 61:
      return heading ? 102 : 104;  // CONTROL
    default:
      return 0;
  }
}

// HEADING, FIRST DETAIL, LAST DETAIL and FOOTING of the PAGE clause.
uint16_t page_item_code(int word) {
  // HEADING 1 FIRST DETAIL 5 FOOTING 58 gives 94, 95 and 97. FOOTING has no case of its own, so
  // any unlisted word also ends up as 97.
  switch (word) {
    case 121:
      return 94;
    case 107:
      return 95;
    case 137:
      return 96;
    default:
      return 97;
  }
}

// A LINE clause or a NEXT GROUP clause, by its first keyword.
Tree line_or_group(LalrParser& p, const ParseValue* rhs, uint16_t mode, int32_t number,
                   tPosition number_pos, tPosition number_end) {
  // Both clauses have the same shape and differ only in the node made. The next link stays NoTree
  // until cbl_next_group_clause sets it.
  const tPosition pos = rhs[0].token.Position;
  return rhs[0].code == kwLINE ? make_g_line_number(NoTree, pos, p.previous_end(), mode, number,
                                                    number_pos, number_end)
                               : make_g_next_group(NoTree, pos, p.previous_end(), mode, number,
                                                   number_pos, number_end);
}

Tree numbered(LalrParser& p, const ParseValue* rhs, uint16_t mode, const tScanAttribute& n) {
  return line_or_group(p, rhs, mode, static_cast<int32_t>(n.value2), n.Position, n.EndPosition);
}

// Completes an RD whose header cbl_rd_entry has already built, and puts it at the head of the
// list, so RDs are chained newest first. The groups arrive newest first as well and are turned
// round here, once, when the last of them is known.
Tree add_rd(Tree list, Tree rd, Tree groups, tPosition end) {
  auto* node = static_cast<n_report_description*>(rd);
  node->next = list;
  node->groups = reverse_list(groups);
  node->groups_end = end;
  return rd;
}

Tree group(LalrParser& p, const ParseValue& level, const tScanAttribute* name, Tree clauses) {
  // Lets n be bound when there is no name. The tests below look at the pointer and not at n, so an
  // unnamed group gets no_ident and no_position instead of the empty attribute's fields.
  const tScanAttribute none{};
  const tScanAttribute& n = name ? *name : none;
  Tree node = make_report_group_description(
      NoTree, level_of(level), name ? n.value1 : no_ident, name ? n.Position : no_position,
      name ? n.value2 : no_ident, name ? n.EndPosition : no_position, reverse_list(clauses),
      level.token.Position, p.previous_end());
  // The node must exist before this call, because the declaration is given a pointer to it; the
  // node then gets the declaration in return. Unnamed groups are not declared and keep the decl
  // that the make function left.
  if (name)
    static_cast<n_report_group_description*>(node)->decl =
        declare(level_of(level), n, node, p.previous_end());
  return node;
}

// Only 81 is tested for; every other word counts as DISPLAY.
uint16_t usage_of(int word) { return word == 81 ? 83 : 14; }        // DISPLAY-1, DISPLAY
uint16_t separate_sign(int word) { return word == 139 ? 87 : 89; }  // LEADING, TRAILING

}  // namespace

// The header of an RD: a COPY statement in it may lack its member, and
// the period a missing member leaves out is supplied.
void cbl_rd_start(LalrParser&, ParseValue*, ParseValue&) { set_entry_context(1); }

// The header is reduced before its report groups, so groups and groups_end are passed empty here
// and filled by add_rd. The clauses are complete by now and are put into source order.
void cbl_rd_entry(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[2].token;
  r.tree = make_report_description(NoTree, n.value1, n.Position, n.value2, n.EndPosition,
                                   reverse_list(rhs[3].tree), NoTree, rhs[0].token.Position,
                                   no_position);
  // The RD is declared at level 96 before any of its groups is, so the groups are declared after
  // it.
  declare(96, n, r.tree, p.previous_end());
}
// The chain ends in a noreport_description node, not in NoTree. With no earlier list on the
// right-hand side, entry and groups sit one place further left than in cbl_next_rd.
void cbl_first_rd(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = add_rd(make_noreport_description(), rhs[0].tree, rhs[1].tree, p.previous_end());
}
void cbl_next_rd(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = add_rd(rhs[0].tree, rhs[1].tree, rhs[2].tree, p.previous_end());
}
// The earlier list goes in as the first argument and the new node becomes its head, as add_rd does
// for an RD.
void cbl_rd_statement(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_report_desc_copy(rhs[0].tree, rhs[1].tree);
}

// RD clauses
void cbl_no_report_clauses(LalrParser&, ParseValue*, ParseValue& r) {
  // This end node is the start of the list: cbl_next_report_clause puts each clause in front of
  // it, and cbl_rd_entry reverses the result. After that the end node is still last.
  r.tree = make_noreport_clause();
}
void cbl_next_report_clause(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[1].tree;
  static_cast<n_report_clause*>(r.tree)->next = rhs[0].tree;
}
void cbl_r_global(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // IS is optional and shifts GLOBAL by one place. The clause starts at GLOBAL in both cases.
  const ParseValue& global = rhs[0].code == kwIS ? rhs[1] : rhs[0];
  r.tree = make_r_global(NoTree, global.token.Position, p.previous_end());
}
void cbl_r_code(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_r_code(NoTree, rhs[0].token.Position, p.previous_end(), rhs[1].tree);
}
// WITH takes rhs[0], so all indexes are one higher than in cbl_r_code; the node still starts at
// CODE.
void cbl_r_code_with(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_r_code(NoTree, rhs[1].token.Position, p.previous_end(), rhs[2].tree);
}
// The flag says whether FINAL was written. It is set by whichever of the three actions below
// reduced the operand, so each of them has to set it, even to 0.
void cbl_r_control(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree =
      make_r_control(NoTree, rhs[0].token.Position, p.previous_end(), rhs[2].flag, rhs[2].tree);
}
void cbl_control_names(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = reverse_list(rhs[0].tree);
  r.flag = 0;
}
void cbl_control_final(LalrParser&, ParseValue*, ParseValue& r) {
  // FINAL alone still needs a name list, and the end node by itself is the empty one.
  r.tree = make_noidentifier();
  r.flag = 1;
}
void cbl_control_final_names(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = reverse_list(rhs[1].tree);
  r.flag = 1;
}
// The line count is the integer at rhs[2], so PAGE LIMIT IS 60 LINES stores 60. The items were
// chained newest first by cbl_page_item and are reversed here.
void cbl_r_page(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[2].token;
  r.tree =
      make_r_page(NoTree, rhs[0].token.Position, p.previous_end(), static_cast<int32_t>(n.value2),
                  n.Position, n.EndPosition, reverse_list(rhs[4].tree));
}
void cbl_no_expressions(LalrParser&, ParseValue*, ParseValue& r) { r.tree = make_noexpression_l(); }
void cbl_page_item(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression_word(rhs[0].tree, integer_of(rhs[2].token), page_item_code(rhs[1].code));
}
void cbl_r_copy(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The statement hangs on the token's lines field; when that is NoTree a nostatement node takes
  // its place. The clause gets previous_end() as start and end, so it covers no text itself.
  Tree statement = rhs[0].token.lines != NoTree ? rhs[0].token.lines : make_nostatement();
  r.tree = make_r_copy(NoTree, p.previous_end(), p.previous_end(), statement);
}

// Report groups
void cbl_no_groups(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = make_noreport_group_description();
}
// The new group becomes the head and links back to the older ones. The list stays newest first
// until add_rd reverses it.
void cbl_next_group(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[1].tree;
  static_cast<n_report_group_description*>(r.tree)->next = rhs[0].tree;
}
// The null name keeps group() from declaring anything.
void cbl_group(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = group(p, rhs[0], nullptr, rhs[1].tree);
}
void cbl_named_group(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = group(p, rhs[0], &rhs[1].token, rhs[2].tree);
}
void cbl_no_group_clauses(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = make_noreport_group_clause();
}
void cbl_next_group_clause(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[1].tree;
  static_cast<n_report_group_clause*>(r.tree)->next = rhs[0].tree;
}

// LINE and NEXT GROUP: n, n NEXT PAGE, PLUS n, NEXT PAGE.
void cbl_g_number(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = numbered(p, rhs, 0, rhs[3].token);
}
void cbl_g_number_next_page(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = numbered(p, rhs, 98, rhs[3].token);
}
void cbl_g_plus(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // PLUS takes one place more, which moves the number to rhs[4]. NEXT GROUP PLUS 2 gives mode 99
  // and number 2.
  r.tree = numbered(p, rhs, 99, rhs[4].token);
}
void cbl_g_next_page(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = line_or_group(p, rhs, 98, -1, no_position, no_position);
}

// Code and operand both come from rhs[2], so each of the four type actions below must set both.
void cbl_g_type(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_type(NoTree, rhs[0].token.Position, p.previous_end(), rhs[2].code, rhs[2].tree);
}
void cbl_type_word(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = type_code(rhs[0].code, 0);
  r.tree = no_operand();
}
void cbl_type_words(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = type_code(rhs[0].code, rhs[1].code);
  r.tree = no_operand();
}
// The control types carry an operand, which follows directly after a one-word type; after CONTROL
// HEADING or CONTROL FOOTING it is one place further on.
void cbl_type_control_word(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = type_code(rhs[0].code, 0);
  r.tree = rhs[1].tree;
}
void cbl_type_control_words(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = type_code(rhs[0].code, rhs[1].code);
  r.tree = rhs[2].tree;
}
void cbl_no_operand(LalrParser&, ParseValue*, ParseValue& r) { r.tree = no_operand(); }

void cbl_g_usage(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_usage(NoTree, rhs[0].token.Position, p.previous_end(), usage_of(rhs[2].code));
}
// Without the USAGE words the type itself is the first symbol, and the clause starts there.
void cbl_g_bare_usage(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_usage(NoTree, rhs[0].token.Position, p.previous_end(), usage_of(rhs[0].code));
}
void cbl_g_picture(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The extent comes from pos and end of the value, not from its token as with other operands;
  // only the string is taken from the token.
  const ParseValue& s = rhs[2];
  r.tree =
      make_g_picture(NoTree, rhs[0].token.Position, p.previous_end(), s.pos, s.end, s.token.value1);
}
void cbl_g_sign(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_sign(NoTree, rhs[0].token.Position, p.previous_end(), separate_sign(rhs[2].code));
}
// The same shift as for the bare usage: LEADING or TRAILING is the first symbol when SIGN is not
// written.
void cbl_g_bare_sign(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_sign(NoTree, rhs[0].token.Position, p.previous_end(), separate_sign(rhs[0].code));
}
void cbl_g_justified(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_justified(NoTree, rhs[0].token.Position, p.previous_end());
}
void cbl_g_blank(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_blank(NoTree, rhs[0].token.Position, p.previous_end());
}
void cbl_g_column(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[3].token;
  r.tree = make_g_column(NoTree, rhs[0].token.Position, p.previous_end(),
                         static_cast<int32_t>(n.value2), n.Position, n.EndPosition);
}
void cbl_g_source(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_source(NoTree, rhs[0].token.Position, p.previous_end(), rhs[2].tree);
}
void cbl_g_value(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_value(NoTree, rhs[0].token.Position, p.previous_end(), rhs[2].tree);
}
// Only the operands are reversed here; cbl_upon has already turned the UPON list round, and
// reversing it again would undo that.
void cbl_g_sum(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_sum(NoTree, rhs[0].token.Position, p.previous_end(), reverse_list(rhs[1].tree),
                      rhs[2].tree, rhs[3].flag, rhs[3].tree);
}
void cbl_upon(LalrParser&, ParseValue* rhs, ParseValue& r) { r.tree = reverse_list(rhs[1].tree); }
// Flag and tree together tell three cases apart: no RESET is 0 with an empty operand, RESET ON a
// name is 0 with that name, and RESET ON FINAL is 1 with an empty operand.
void cbl_no_reset(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = no_operand();
  r.flag = 0;
}
void cbl_reset(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[2].tree;
  r.flag = 0;
}
void cbl_reset_final(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = no_operand();
  r.flag = 1;
}
void cbl_g_group(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_g_group(NoTree, rhs[0].token.Position, p.previous_end());
}

}  // namespace vobcbl
