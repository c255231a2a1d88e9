// Actions of the main grammar: the entry list, the data description
// entries with their declarations, directing statements and EXEC blocks.
#include "declare/declarations.h"
#include "grammar/main_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "source/include_levels.h"
#include "source/replacing.h"
#include "source/scanner.h"
#include "support/string_memory.h"

namespace vobcbl {
namespace {

using grammar::state;

// Links the list so far behind the entry's chain and attaches the comments
// met before the token after the entry.
Tree add_entry(Tree list, Tree entry) {
  // An entry can arrive as a chain: cbl_format_copy delivers the member's first entry, then the
  // header, then the COPY statement. The walk finds the end of that chain, marked by NoTree, so
  // that linking the list does not cut off the header. The entry itself must not be NoTree.
  Tree last = entry;
  while (list_next(last) != NoTree) last = list_next(last);
  static_cast<n_data_description_entry*>(last)->next = list;
  // This is the tail of the chain, so for a header with COPY it is the statement's node and not
  // the entry passed in.
  state().last_entry = last;
  Tree comments = pending_comments();
  if (!is_type(comments, k_text)) return entry;
  // Pending comments are emptied as they are taken; otherwise the next entry would attach the same
  // ones again.
  set_pending_comments(make_notext());
  return make_d_comment(entry, reverse_list(comments));
}

// Level 77 has a terminal of its own, so its attribute is not consulted. Other levels are the sum
// of value2 and level_shift, cut to 16 bits: 5 and 0 give 5.
uint16_t level_of(const ParseValue& v) {
  if (v.code == t77) return 77;
  return static_cast<uint16_t>(v.token.value2 + v.token.level_shift);
}

// Only a tLevelNumber token supplies its own spelling; any other level terminal gets its text from
// the terminal's name.
tStringRef level_text(const ParseValue& v) {
  return v.code == tLevelNumber ? v.token.value1 : put_string(TokenName(v.code));
}

// The node must exist before it is declared, because declare takes it as an argument; the result
// is then stored back in the node. The cast is unchecked, so Node has to be the type that the make
// function built.
template <class Node>
Tree declared(Tree node, uint16_t level, const tScanAttribute& name, tPosition end) {
  static_cast<Node*>(node)->decl = declare(level, name, node, end);
  return node;
}

// `next` is NoTree for a plain entry and the header for an entry that follows a COPY in its
// header. The clauses were collected newest first and are turned into source order here.
Tree format_1(const ParseValue& level, const ParseValue& name, Tree clauses, tPosition end,
              Tree next) {
  const tScanAttribute& n = name.token;
  Tree node =
      make_format_1(next, level_of(level), level_text(level), n.value1, n.Position, n.value2,
                    n.EndPosition, n.replaced, level.token.Position, end, reverse_list(clauses));
  return declared<n_format_1>(node, level_of(level), n, end);
}

// `object` carries the renamed item in tree and the THROUGH item in tree2; both pass the name
// check before the node is built. Without a qualifier its two idents become no_ident and its
// positions no_position, so the node needs no separate form.
Tree format_2(LalrParser& p, ParseValue* rhs, const tScanAttribute* qualifier,
              const ParseValue& object) {
  check_names(object.tree);
  check_names(object.tree2);
  const tScanAttribute& n = rhs[2].token;
  const tScanAttribute none{no_position, no_position};
  const tScanAttribute& q = qualifier ? *qualifier : none;
  Tree node = make_format_2(
      NoTree, 66, level_text(rhs[1]), n.value1, n.Position, n.value2, n.EndPosition, n.replaced,
      rhs[1].token.Position, p.previous_end(), qualifier ? q.value1 : no_ident, q.Position,
      qualifier ? q.value2 : no_ident, q.EndPosition, object.tree, object.tree2);
  return declared<n_format_2>(node, 66, n, p.previous_end());
}

// The data division of a bare list: the list goes to its place, every
// other place is empty.
Tree division(LalrParser& p, Tree working, Tree communication, Tree report) {
  // A bare list has no section headers, so the position places between the list start and the end
  // are filled with no_position. The result is also kept in the state, where tree_root() picks it
  // up after the parse.
  const tPosition n = no_position;
  state().root =
      make_data_division(make_noschema_description(), make_nofile_description(),
                         make_nodata_description_entry(), working, make_nodata_description_entry(),
                         make_nodata_description_entry(), make_nodata_description_entry(),
                         communication, report, make_noscreen_description(), state().list_start, n,
                         n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, p.previous_end());
  return state().root;
}

// This has to run before the first entry is parsed: division() later reads list_start, and by then
// the parser stands at the end of the list.
void start_list(LalrParser& p, uint16_t section) {
  set_section_code(section);
  state().list_start = p.current_attribute().Position;
}

}  // namespace

void cbl_data_entries_start(LalrParser& p, ParseValue*, ParseValue&) { start_list(p, 5); }
void cbl_cd_entries_start(LalrParser& p, ParseValue*, ParseValue&) { start_list(p, 9); }
void cbl_rd_entries_start(LalrParser& p, ParseValue*, ParseValue&) { start_list(p, 10); }

// Entries are linked newest first while parsing, so the finished list is reversed once here to
// restore source order.
void cbl_entries(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = division(p, reverse_list(rhs[1].tree), make_nocommunication_description(),
                    make_noreport_description());
}
void cbl_cd_entries(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = division(p, make_nodata_description_entry(), reverse_list(rhs[1].tree),
                    make_noreport_description());
}
void cbl_rd_entries(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = division(p, make_nodata_description_entry(), make_nocommunication_description(),
                    reverse_list(rhs[1].tree));
}

void cbl_first_entry(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = add_entry(make_nodata_description_entry(), rhs[0].tree);
}
void cbl_next_entry(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = add_entry(rhs[0].tree, rhs[1].tree);
}
// A directing statement joins the list without add_entry, so last_entry stays unchanged and
// pending comments wait for the next real entry.
void cbl_first_statement(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_data_desc_copy(make_nodata_description_entry(), rhs[0].tree);
}
void cbl_list_statement(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_data_desc_copy(rhs[0].tree, rhs[1].tree);
}

// The statement the directive grammar built travels in the keyword's
// attribute.
void cbl_directive(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // next_main_token puts the statement node in `lines`. If there is none, an empty statement node
  // is returned, so the actions above get a node either way.
  r.tree = rhs[0].token.lines != NoTree ? rhs[0].token.lines : make_nostatement();
}
void cbl_exec_block(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The whole block is a single token, and its text and positions are taken straight from that
  // token's attribute.
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_s_execute(make_nostatement(), t.Position, t.EndPosition, t.value1, t.value2,
                          t.level_shift, make_noexpression_l());
}

void cbl_entry_start(LalrParser&, ParseValue*, ParseValue&) { EnterRedefinesPrefixMode(); }
// The entry context is 1 during a replacing pass whatever the level is; otherwise it is 2 for a
// numbered level and 3 for level 77. cbl_entry_end sets it back to 0.
void cbl_level_entry_start(LalrParser&, ParseValue*, ParseValue&) {
  set_entry_context(replacing_pass_active() ? 1 : 2);
}
void cbl_level77_start(LalrParser&, ParseValue*, ParseValue&) {
  set_entry_context(replacing_pass_active() ? 1 : 3);
}
void cbl_entry_end(LalrParser&, ParseValue*, ParseValue&) { set_entry_context(0); }
void cbl_entry_copy(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  cbl_directive(p, rhs, r);
  // The end is saved now because cbl_format_copy reduces only after the member's first entry, when
  // previous_end() no longer points at the COPY statement.
  r.end = p.previous_end();
}

void cbl_filler_name(LalrParser&, ParseValue*, ParseValue& r) {
  r.token.value1 = r.token.value2 = state().filler;
}
// The missing name gets an empty range at the parser's current token, so the entry still has a
// usable position although both idents are no_ident.
void cbl_no_name(LalrParser& p, ParseValue*, ParseValue& r) {
  r.token = tScanAttribute{};
  r.token.value1 = r.token.value2 = no_ident;
  r.token.Position = r.token.EndPosition = p.current_attribute().Position;
}

void cbl_format_1(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = format_1(rhs[1], rhs[3], rhs[4].tree, p.previous_end(), NoTree);
}

// An entry header with a COPY statement, then the first entry of the member.
void cbl_format_copy(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // For "01 A COPY M." with a member starting "01 B", the chain is B, A, COPY; after the final
  // reversal it reads COPY, A, B. The header is declared before format_1 declares B, which keeps
  // the declarations in source order.
  const tScanAttribute& n = rhs[3].token;
  const uint16_t level = level_of(rhs[1]);
  Tree header = make_format_copy(make_data_desc_copy(NoTree, rhs[4].tree), level,
                                 level_text(rhs[1]), n.value1, n.Position, n.value2, n.EndPosition,
                                 n.replaced, rhs[1].token.Position, rhs[4].end,
                                 make_nodata_clause(), make_nodata_description_entry());
  declared<n_format_copy>(header, level, n, rhs[4].end);
  r.tree = format_1(rhs[6], rhs[7], rhs[8].tree, p.previous_end(), header);
}

void cbl_format_2(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = format_2(p, rhs, nullptr, rhs[4]);
}
void cbl_format_2_qualified(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = format_2(p, rhs, &rhs[4].token, rhs[6]);
}
void cbl_renames(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[0].tree;
  // With no THROUGH part an empty expression stands in, so check_names and make_format_2 receive a
  // node in both forms.
  r.tree2 = make_noexpression(no_position, no_position);
}
void cbl_renames_through(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[0].tree;
  r.tree2 = rhs[2].tree;
}

// The values in rhs[5] are a list and need reversing, while rhs[6] is handed on as it is.
void cbl_format_3(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[2].token;
  Tree node = make_format_3(NoTree, 88, level_text(rhs[1]), n.value1, n.Position, n.value2,
                            n.EndPosition, n.replaced, rhs[1].token.Position, p.previous_end(),
                            reverse_list(rhs[5].tree), rhs[6].tree);
  r.tree = declared<n_format_3>(node, 88, n, p.previous_end());
}

void cbl_format_4(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[2].token;
  Tree node =
      make_format_4(NoTree, 78, level_text(rhs[1]), n.value1, n.Position, n.value2, n.EndPosition,
                    n.replaced, rhs[1].token.Position, p.previous_end(), rhs[5].tree);
  r.tree = declared<n_format_4>(node, 78, n, p.previous_end());
}

}  // namespace vobcbl
