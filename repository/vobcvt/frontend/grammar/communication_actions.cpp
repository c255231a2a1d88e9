// Actions of the main grammar for communication descriptions: the CD
// header with its field slots, declared as an implicit record, and the
// record entries after it.
#include "declare/declarations.h"
#include "grammar/main_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"

namespace vobcbl {
namespace {

using grammar::state;

constexpr int kInputSlots = 11;
constexpr int kOutputSlots = 5;
constexpr int kIoSlots = 6;

NameSlot slot_of(const tScanAttribute& t) {
  return NameSlot{t.value1, t.Position, t.value2, t.EndPosition};
}

tScanAttribute token_of(const NameSlot& slot) {
  tScanAttribute t;
  t.value1 = slot.ident;
  t.value2 = slot.spelling;
  t.Position = slot.pos;
  t.EndPosition = slot.end;
  return t;
}

// The slot a clause fills, by the keyword that names it; -1 for none.
int slot_index(const int* order, int count, int keyword) {
  for (int i = 0; i < count; ++i)
    if (order[i] == keyword) return i;
  return -1;
}

// QUEUE, SUB-QUEUE-1 to -3, MESSAGE DATE, MESSAGE TIME, SOURCE, TEXT LENGTH,
// END KEY, STATUS KEY, MESSAGE COUNT.
constexpr int kInputOrder[kInputSlots] = {199, 238, 239, 240, 69, 254, 232, 142, 87, 237, 64};
// DESTINATION COUNT, TEXT LENGTH, STATUS KEY, ERROR KEY, DESTINATION.
constexpr int kOutputOrder[kOutputSlots] = {64, 142, 237, 93, 77};
// MESSAGE DATE, MESSAGE TIME, TERMINAL, TEXT LENGTH, END KEY, STATUS KEY.
constexpr int kIoOrder[kIoSlots] = {69, 254, 250, 142, 87, 237};

void fill_slot(const int* order, int count, const ParseValue* rhs) {
  const int i = slot_index(order, count, rhs[1].code);
  if (i >= 0) state().cd_slots[i] = slot_of(rhs[3].token);
}

void fill_slots(const ParseValue* rhs, int count) {
  for (int i = 0; i < count; ++i) state().cd_slots[i] = slot_of(rhs[i].token);
}

// The CD itself, then its fields as a record of level 1 named FILLER with
// one item of level 2 per slot, all referring to the CD node.
Tree declared_cd(Tree node, const tScanAttribute& name, int slots, tPosition end) {
  declare(95, name, node, end);
  const NameSlot* s = state().cd_slots;
  tScanAttribute record = token_of(s[0]);
  record.value1 = record.value2 = state().filler;
  declare(1, record, node, end);
  for (int i = 0; i < slots; ++i) declare(2, token_of(s[i]), node, end);
  return node;
}

// The list so far goes behind the CD (behind its COPY statement when the
// header had one); the records close the CD.
Tree add_cd(Tree list, const ParseValue& cd, Tree records, tPosition end) {
  auto* node = static_cast<n_communication_desc*>(cd.tree);
  node->next = is_type(cd.tree2, k_nostatement) || cd.tree2 == NoTree
                   ? list
                   : make_communication_desc_copy(list, cd.tree2);
  node->records = reverse_list(records);
  node->records_end = end;
  return cd.tree;
}

}  // namespace

void cbl_cd_start(LalrParser&, ParseValue*, ParseValue&) {
  grammar::State& s = state();
  for (NameSlot& slot : s.cd_slots) slot = NameSlot{s.filler, no_position, s.filler, no_position};
  s.cd_table = 0;
  s.cd_table_pos = s.cd_table_end = no_position;
  s.cd_indexes = make_noidentifier();
}

void cbl_cd_input_slot(LalrParser&, ParseValue* rhs, ParseValue&) {
  fill_slot(kInputOrder, kInputSlots, rhs);
}
void cbl_cd_output_slot(LalrParser&, ParseValue* rhs, ParseValue&) {
  fill_slot(kOutputOrder, kOutputSlots, rhs);
}
void cbl_cd_io_slot(LalrParser&, ParseValue* rhs, ParseValue&) {
  fill_slot(kIoOrder, kIoSlots, rhs);
}
void cbl_cd_input_fields(LalrParser&, ParseValue* rhs, ParseValue&) {
  fill_slots(rhs, kInputSlots);
}
void cbl_cd_io_fields(LalrParser&, ParseValue* rhs, ParseValue&) { fill_slots(rhs, kIoSlots); }
void cbl_cd_table(LalrParser&, ParseValue* rhs, ParseValue&) {
  grammar::State& s = state();
  const tScanAttribute& n = rhs[4].token;
  s.cd_table = static_cast<int32_t>(n.value2);
  s.cd_table_pos = n.Position;
  s.cd_table_end = n.EndPosition;
  s.cd_indexes = rhs[6].tree;
}

void cbl_cd_input(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[1].token;
  const NameSlot* s = state().cd_slots;
  Tree node = make_input(NoTree, n.value1, n.Position, n.value2, n.EndPosition, rhs[4].flag, NoTree,
                         rhs[0].token.Position, no_position, s[0], s[1], s[2], s[3], s[4], s[5],
                         s[6], s[7], s[8], s[9], s[10]);
  r.tree = declared_cd(node, n, kInputSlots, p.previous_end());
  r.tree2 = rhs[2].tree;
}
void cbl_cd_output(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[1].token;
  const grammar::State& st = state();
  const NameSlot* s = st.cd_slots;
  Tree node = make_output(NoTree, n.value1, n.Position, n.value2, n.EndPosition, 0, NoTree,
                          rhs[0].token.Position, no_position, s[0], s[1], s[2], st.cd_table,
                          st.cd_table_pos, st.cd_table_end, st.cd_indexes, s[3], s[4]);
  r.tree = declared_cd(node, n, kOutputSlots, p.previous_end());
  r.tree2 = rhs[2].tree;
}
void cbl_cd_io(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& n = rhs[1].token;
  const NameSlot* s = state().cd_slots;
  Tree node = make_i_o(NoTree, n.value1, n.Position, n.value2, n.EndPosition, rhs[4].flag, NoTree,
                       rhs[0].token.Position, no_position, s[0], s[1], s[2], s[3], s[4], s[5]);
  r.tree = declared_cd(node, n, kIoSlots, p.previous_end());
  r.tree2 = rhs[2].tree;
}
void cbl_no_statement(LalrParser&, ParseValue*, ParseValue& r) { r.tree = make_nostatement(); }

void cbl_first_cd(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = add_cd(make_nocommunication_description(), rhs[0], rhs[1].tree, p.previous_end());
}
void cbl_next_cd(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = add_cd(rhs[0].tree, rhs[1], rhs[2].tree, p.previous_end());
}

// The record list of a CD starts empty; comments met before its first
// entry are kept on that empty list.
void cbl_no_records(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = make_nodata_description_entry();
  Tree comments = pending_comments();
  if (!is_type(comments, k_text)) return;
  set_pending_comments(make_notext());
  r.tree = make_d_comment(r.tree, reverse_list(comments));
}

}  // namespace vobcbl
