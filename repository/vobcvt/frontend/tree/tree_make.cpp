/*
 * Builds the nodes of the copybook syntax tree, one constructor for each kind that gets one. A
 * constructor takes a node from new_node with its layout and kind number, stores its arguments in
 * the fields and returns the node as a Tree. Fields that are no parameter start as NoTree,
 * no_ident or 0 until later code fills them. Trees passed in are linked by pointer, not cloned, so
 * children are built before the node that receives them. tree_gen writes this text from its kind
 * table and replaces it when the table yields something else, so lasting changes belong in the
 * table or the generator.
 */
#include "tree/tree_nodes.h"

namespace vobcbl {

// Ten section trees come first, then pos, a start and an end for each section in the same order as
// the trees, and end_pos. Neighbours share a type, so two swapped arguments still compile and show
// only as a wrong section or place.
Tree make_data_division(Tree schema_section, Tree file_section, Tree subschema_section,
                        Tree working_storage, Tree virtual_storage, Tree local_storage,
                        Tree linkage, Tree communication, Tree report, Tree screen, tPosition pos,
                        tPosition schema_pos, tPosition schema_end, tPosition file_pos,
                        tPosition file_end, tPosition subschema_pos, tPosition subschema_end,
                        tPosition working_pos, tPosition working_end, tPosition virtual_pos,
                        tPosition virtual_end, tPosition local_pos, tPosition local_end,
                        tPosition linkage_pos, tPosition linkage_end, tPosition communication_pos,
                        tPosition communication_end, tPosition report_pos, tPosition report_end,
                        tPosition screen_pos, tPosition screen_end, tPosition end_pos) {
  // The layout and the kind number must name the same kind. next_link chooses its static_cast from
  // Kind, so a mismatched pair would make it read one kind's fields through another kind's layout.
  auto* n = new_node<n_data_division>(k_data_division);
  n->schema_section = schema_section;
  n->file_section = file_section;
  n->subschema_section = subschema_section;
  n->working_storage = working_storage;
  n->virtual_storage = virtual_storage;
  n->local_storage = local_storage;
  n->linkage = linkage;
  n->communication = communication;
  n->report = report;
  n->screen = screen;
  n->pos = pos;
  n->schema_pos = schema_pos;
  n->schema_end = schema_end;
  n->file_pos = file_pos;
  n->file_end = file_end;
  n->subschema_pos = subschema_pos;
  n->subschema_end = subschema_end;
  n->working_pos = working_pos;
  n->working_end = working_end;
  n->virtual_pos = virtual_pos;
  n->virtual_end = virtual_end;
  n->local_pos = local_pos;
  n->local_end = local_end;
  n->linkage_pos = linkage_pos;
  n->linkage_end = linkage_end;
  n->communication_pos = communication_pos;
  n->communication_end = communication_end;
  n->report_pos = report_pos;
  n->report_end = report_end;
  n->screen_pos = screen_pos;
  n->screen_end = screen_end;
  n->end_pos = end_pos;
  // No parameter supplies this; it holds NoTree until later code attaches the declarations.
  n->decls = NoTree;
  return n;
}

// A kind without attributes has no link, so next_link gives null for it. That is what lets such a
// node end a list: reverse_list stops there, and returns it unchanged when it is the whole list.
Tree make_noschema_description() {
  auto* n = new_node<n_noschema_description>(k_noschema_description);

  return n;
}

// An empty list can be this node instead of NoTree, so code that walks the list can read Kind
// without a null test first.
Tree make_nofile_description() {
  auto* n = new_node<n_nofile_description>(k_nofile_description);

  return n;
}

Tree make_nodata_description_entry() {
  auto* n = new_node<n_nodata_description_entry>(k_nodata_description_entry);

  return n;
}

// The level is kept as a number to compare and as a spelling, because 1 and 01 give the same
// number. The ten parameters from next to end_pos are the same, in the same order, in all the
// make_format_ constructors; a change to one of them touches all five.
Tree make_format_1(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, Tree clauses) {
  auto* n = new_node<n_format_1>(k_format_1);
  n->next = next;
  n->level = level;
  n->level_spelling = level_spelling;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->replaced = replaced;
  n->level_pos = level_pos;
  n->end_pos = end_pos;
  // make_decl takes the entry as an argument, so the entry is made first and this link can be
  // filled only afterwards.
  n->decl = NoTree;
  n->clauses = clauses;
  return n;
}

// The qualifier is held flat, as ident, position, spelling and end, not as a tree of its own.
// RENAMES A THRU B fills both renames and renames_thru; without THRU the caller still has to pass
// something for the second, as there is no default.
Tree make_format_2(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, tIdent qualifier_ident,
                   tPosition qualifier_pos, tIdent qualifier_spelling, tPosition qualifier_end,
                   Tree renames, Tree renames_thru) {
  auto* n = new_node<n_format_2>(k_format_2);
  n->next = next;
  n->level = level;
  n->level_spelling = level_spelling;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->replaced = replaced;
  n->level_pos = level_pos;
  n->end_pos = end_pos;
  n->decl = NoTree;
  n->qualifier_ident = qualifier_ident;
  n->qualifier_pos = qualifier_pos;
  n->qualifier_spelling = qualifier_spelling;
  n->qualifier_end = qualifier_end;
  n->renames = renames;
  n->renames_thru = renames_thru;
  return n;
}

// false_value is a tree apart from values, so the value that SET TO FALSE uses is not mixed with
// those for which the condition is true.
Tree make_format_3(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, Tree values, Tree false_value) {
  auto* n = new_node<n_format_3>(k_format_3);
  n->next = next;
  n->level = level;
  n->level_spelling = level_spelling;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->replaced = replaced;
  n->level_pos = level_pos;
  n->end_pos = end_pos;
  n->decl = NoTree;
  n->values = values;
  n->false_value = false_value;
  return n;
}

// Has a value where make_format_1 has clauses. Code that wants clauses must test the kind first,
// since a cast to the other layout would take this tree for a clause list.
Tree make_format_4(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, Tree value) {
  auto* n = new_node<n_format_4>(k_format_4);
  n->next = next;
  n->level = level;
  n->level_spelling = level_spelling;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->replaced = replaced;
  n->level_pos = level_pos;
  n->end_pos = end_pos;
  n->decl = NoTree;
  n->value = value;
  return n;
}

// Starts with the same parameters as make_format_1 and adds entries. The entries hang below this
// node and are not merged into the list that next leads through.
Tree make_format_copy(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                      tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                      tPosition level_pos, tPosition end_pos, Tree clauses, Tree entries) {
  auto* n = new_node<n_format_copy>(k_format_copy);
  n->next = next;
  n->level = level;
  n->level_spelling = level_spelling;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->replaced = replaced;
  n->level_pos = level_pos;
  n->end_pos = end_pos;
  n->decl = NoTree;
  n->clauses = clauses;
  n->entries = entries;
  return n;
}

// Wraps a statement so that it can stand among data entries. The statement keeps its own next, so
// the entry list and a statement list do not disturb each other.
Tree make_data_desc_copy(Tree next, Tree statement) {
  auto* n = new_node<n_data_desc_copy>(k_data_desc_copy);
  n->next = next;
  n->statement = statement;
  return n;
}

// Takes no position; a node from make_text holds the file and line of its content.
Tree make_d_comment(Tree next, Tree text) {
  auto* n = new_node<n_d_comment>(k_d_comment);
  n->next = next;
  n->text = text;
  return n;
}

Tree make_nodata_clause() {
  auto* n = new_node<n_nodata_clause>(k_nodata_clause);

  return n;
}

// For nodes of this plain kind, code is the one field besides positions and link that tells two
// clauses apart. The kinds with operands that follow repeat next, pos, end_pos and code in front
// of their own fields.
Tree make_data_clause(Tree next, tPosition pos, tPosition end_pos, uint16_t code) {
  auto* n = new_node<n_data_clause>(k_data_clause);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  return n;
}

// code is passed even though the kind already tells what the clause is. Nothing here derives one
// from the other, so the caller must give a code that agrees with the kind.
Tree make_redefines(Tree next, tPosition pos, tPosition end_pos, uint16_t code, Tree redefined) {
  auto* n = new_node<n_redefines>(k_redefines);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->redefined = redefined;
  return n;
}

// string and spelling are neighbours of the same type, so the compiler does not notice a swap.
// string_pos and string_end place the picture string itself, while pos and end_pos place the whole
// clause.
Tree make_picture(Tree next, tPosition pos, tPosition end_pos, uint16_t code, tPosition string_pos,
                  tPosition string_end, tStringRef string, tStringRef spelling, uint8_t replaced,
                  Tree depending) {
  auto* n = new_node<n_picture>(k_picture);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->string_pos = string_pos;
  n->string_end = string_end;
  n->string = string;
  n->spelling = spelling;
  n->replaced = replaced;
  n->depending = depending;
  return n;
}

// code and usage are both 16 bits wide and stand side by side: code belongs to the fields shared
// with make_data_clause, usage is this kind's own.
Tree make_usage(Tree next, tPosition pos, tPosition end_pos, uint16_t code, uint16_t usage,
                uint8_t native) {
  auto* n = new_node<n_usage>(k_usage);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->usage = usage;
  n->native = native;
  return n;
}

// The parameters of make_usage in the same order, with class_name added at the end for the class
// that an object reference can name.
Tree make_usage_obj_ref(Tree next, tPosition pos, tPosition end_pos, uint16_t code, uint16_t usage,
                        uint8_t native, Tree class_name) {
  auto* n = new_node<n_usage_obj_ref>(k_usage_obj_ref);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->usage = usage;
  n->native = native;
  n->class_name = class_name;
  return n;
}

Tree make_sign(Tree next, tPosition pos, tPosition end_pos, uint16_t code, uint16_t sign) {
  auto* n = new_node<n_sign>(k_sign);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->sign = sign;
  return n;
}

// OCCURS 1 TO 10 DEPENDING ON N is held as min 1, max 10 and a tree for N. Each bound has its own
// start and end, so either number can be traced to its place in the source. The bounds are stored
// as given, without comparing them.
Tree make_occurs(Tree next, tPosition pos, tPosition end_pos, uint16_t code, int32_t min,
                 tPosition min_pos, tPosition min_end, int32_t max, tPosition max_pos,
                 tPosition max_end, Tree depending, Tree keys, Tree indexes) {
  auto* n = new_node<n_occurs>(k_occurs);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->min = min;
  n->min_pos = min_pos;
  n->min_end = min_end;
  n->max = max;
  n->max_pos = max_pos;
  n->max_end = max_end;
  n->depending = depending;
  n->keys = keys;
  n->indexes = indexes;
  return n;
}

// The values are a separate tree, so a VALUE with several literals is still one element of the
// clause list.
Tree make_value_is(Tree next, tPosition pos, tPosition end_pos, uint16_t code, Tree values) {
  auto* n = new_node<n_value_is>(k_value_is);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  n->values = values;
  return n;
}

Tree make_noa_de_scending() {
  auto* n = new_node<n_noa_de_scending>(k_noa_de_scending);

  return n;
}

// One node holds one order and the keys it governs. ASCENDING KEY A B DESCENDING KEY C therefore
// takes two nodes, the first with A and B, linked through next; next_link has a case for this
// kind, so such a chain can be reversed.
Tree make_a_de_scending(Tree next, uint16_t order, Tree keys) {
  auto* n = new_node<n_a_de_scending>(k_a_de_scending);
  n->next = next;
  n->order = order;
  n->keys = keys;
  return n;
}

Tree make_nocommunication_description() {
  auto* n = new_node<n_nocommunication_description>(k_nocommunication_description);

  return n;
}

// The eleven NameSlots stand in the order in which a CD FOR INPUT lists its data names by
// position. They all have one type, so the order of the arguments is the only thing that tells
// them apart.
Tree make_input(Tree next, tIdent ident, tPosition name_pos, tIdent spelling, tPosition name_end,
                uint8_t initial, Tree records, tPosition pos, tPosition records_end,
                const NameSlot& queue, const NameSlot& sub_queue_1, const NameSlot& sub_queue_2,
                const NameSlot& sub_queue_3, const NameSlot& message_date,
                const NameSlot& message_time, const NameSlot& symbolic_source,
                const NameSlot& text_length, const NameSlot& end_key, const NameSlot& status_key,
                const NameSlot& message_count) {
  auto* n = new_node<n_input>(k_input);
  n->next = next;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->initial = initial;
  n->records = records;
  n->pos = pos;
  n->records_end = records_end;
  // The slots come in by reference, and this assignment copies all four fields, so the caller's
  // slot may go away afterwards. A slot left at its defaults carries no_ident into the node.
  n->queue = queue;
  n->sub_queue_1 = sub_queue_1;
  n->sub_queue_2 = sub_queue_2;
  n->sub_queue_3 = sub_queue_3;
  n->message_date = message_date;
  n->message_time = message_time;
  n->symbolic_source = symbolic_source;
  n->text_length = text_length;
  n->end_key = end_key;
  n->status_key = status_key;
  n->message_count = message_count;
  return n;
}

// destination_table is a number with its own start and end, not a NameSlot, because DESTINATION
// TABLE OCCURS gives a count and not a data name. indexed_by is the tree that goes with that
// table.
Tree make_output(Tree next, tIdent ident, tPosition name_pos, tIdent spelling, tPosition name_end,
                 uint8_t initial, Tree records, tPosition pos, tPosition records_end,
                 const NameSlot& destination_count, const NameSlot& text_length,
                 const NameSlot& status_key, int32_t destination_table,
                 tPosition destination_table_pos, tPosition destination_table_end, Tree indexed_by,
                 const NameSlot& error_key, const NameSlot& symbolic_destination) {
  auto* n = new_node<n_output>(k_output);
  n->next = next;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->initial = initial;
  n->records = records;
  n->pos = pos;
  n->records_end = records_end;
  n->destination_count = destination_count;
  n->text_length = text_length;
  n->status_key = status_key;
  n->destination_table = destination_table;
  n->destination_table_pos = destination_table_pos;
  n->destination_table_end = destination_table_end;
  n->indexed_by = indexed_by;
  n->error_key = error_key;
  n->symbolic_destination = symbolic_destination;
  return n;
}

// Some slots recur from make_input but in other places: message_date is first here and fifth
// there. Code must therefore know the exact kind before it reads a slot.
Tree make_i_o(Tree next, tIdent ident, tPosition name_pos, tIdent spelling, tPosition name_end,
              uint8_t initial, Tree records, tPosition pos, tPosition records_end,
              const NameSlot& message_date, const NameSlot& message_time,
              const NameSlot& symbolic_terminal, const NameSlot& text_length,
              const NameSlot& end_key, const NameSlot& status_key) {
  auto* n = new_node<n_i_o>(k_i_o);
  n->next = next;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->initial = initial;
  n->records = records;
  n->pos = pos;
  n->records_end = records_end;
  n->message_date = message_date;
  n->message_time = message_time;
  n->symbolic_terminal = symbolic_terminal;
  n->text_length = text_length;
  n->end_key = end_key;
  n->status_key = status_key;
  return n;
}

// The same wrapping as in make_data_desc_copy, under a kind of its own for the communication
// section.
Tree make_communication_desc_copy(Tree next, Tree statement) {
  auto* n = new_node<n_communication_desc_copy>(k_communication_desc_copy);
  n->next = next;
  n->statement = statement;
  return n;
}

Tree make_noreport_description() {
  auto* n = new_node<n_noreport_description>(k_noreport_description);

  return n;
}

// Two separate trees hang here: the clauses of the report itself and its groups. Apart from the
// place of the name, pos and groups_end are the only positions, so there is no separate end for
// the clauses.
Tree make_report_description(Tree next, tIdent ident, tPosition name_pos, tIdent spelling,
                             tPosition name_end, Tree clauses, Tree groups, tPosition pos,
                             tPosition groups_end) {
  auto* n = new_node<n_report_description>(k_report_description);
  n->next = next;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->clauses = clauses;
  n->groups = groups;
  n->pos = pos;
  n->groups_end = groups_end;
  return n;
}

Tree make_report_desc_copy(Tree next, Tree statement) {
  auto* n = new_node<n_report_desc_copy>(k_report_desc_copy);
  n->next = next;
  n->statement = statement;
  return n;
}

Tree make_noreport_group_description() {
  auto* n = new_node<n_noreport_group_description>(k_noreport_group_description);

  return n;
}

// next_link has a case for this kind, so list_next and reverse_list work on groups. The level is
// held only as a number, without the level_spelling that data entries have; whether it was written
// 1 or 01 cannot be read back from this node.
Tree make_report_group_description(Tree next, uint16_t level, tIdent ident, tPosition name_pos,
                                   tIdent spelling, tPosition name_end, Tree clauses,
                                   tPosition level_pos, tPosition end_pos) {
  auto* n = new_node<n_report_group_description>(k_report_group_description);
  n->next = next;
  n->level = level;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->clauses = clauses;
  n->level_pos = level_pos;
  n->end_pos = end_pos;
  // Starts empty as in the data entries, since a declaration can refer to the group only once the
  // group exists.
  n->decl = NoTree;
  return n;
}

Tree make_noreport_clause() {
  auto* n = new_node<n_noreport_clause>(k_noreport_clause);

  return n;
}

// There is no code field as in the data clauses; the kind alone tells one report clause from
// another. A clause without operands says all it has to say by being in the list.
Tree make_r_global(Tree next, tPosition pos, tPosition end_pos) {
  auto* n = new_node<n_r_global>(k_r_global);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  return n;
}

Tree make_r_code(Tree next, tPosition pos, tPosition end_pos, Tree code_value) {
  auto* n = new_node<n_r_code>(k_r_code);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->code_value = code_value;
  return n;
}

// FINAL is no data name, so it is a flag beside the names: CONTROLS ARE FINAL A gives the flag and
// a tree for A. As a C++ word, final has a special meaning only in certain places and is a valid
// name here.
Tree make_r_control(Tree next, tPosition pos, tPosition end_pos, uint8_t final, Tree names) {
  auto* n = new_node<n_r_control>(k_r_control);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->final = final;
  n->names = names;
  return n;
}

// lines is the page size as a plain number with its own place, while the other limits are left in
// a tree.
Tree make_r_page(Tree next, tPosition pos, tPosition end_pos, int32_t lines, tPosition lines_pos,
                 tPosition lines_end, Tree limits) {
  auto* n = new_node<n_r_page>(k_r_page);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->lines = lines;
  n->lines_pos = lines_pos;
  n->lines_end = lines_end;
  n->limits = limits;
  return n;
}

// Unlike make_report_desc_copy, this wrapper has a pos and end_pos of its own, because it stands
// among report clauses, which begin with next, pos and end_pos.
Tree make_r_copy(Tree next, tPosition pos, tPosition end_pos, Tree statement) {
  auto* n = new_node<n_r_copy>(k_r_copy);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->statement = statement;
  return n;
}

Tree make_noreport_group_clause() {
  auto* n = new_node<n_noreport_group_clause>(k_noreport_group_clause);

  return n;
}

Tree make_g_line_number(Tree next, tPosition pos, tPosition end_pos, uint16_t mode, int32_t number,
                        tPosition number_pos, tPosition number_end) {
  auto* n = new_node<n_g_line_number>(k_g_line_number);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->mode = mode;
  n->number = number;
  n->number_pos = number_pos;
  n->number_end = number_end;
  return n;
}

// The seven parameters match those of make_g_line_number in name and type, so only the choice of
// function decides which clause the node becomes.
Tree make_g_next_group(Tree next, tPosition pos, tPosition end_pos, uint16_t mode, int32_t number,
                       tPosition number_pos, tPosition number_end) {
  auto* n = new_node<n_g_next_group>(k_g_next_group);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->mode = mode;
  n->number = number;
  n->number_pos = number_pos;
  n->number_end = number_end;
  return n;
}

Tree make_g_type(Tree next, tPosition pos, tPosition end_pos, uint16_t type, Tree operand) {
  auto* n = new_node<n_g_type>(k_g_type);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->type = type;
  n->operand = operand;
  return n;
}

// Holds the usage without the native mark or the clause code that make_usage takes.
Tree make_g_usage(Tree next, tPosition pos, tPosition end_pos, uint16_t usage) {
  auto* n = new_node<n_g_usage>(k_g_usage);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->usage = usage;
  return n;
}

// Keeps a single string, where make_picture has string, spelling, a replaced mark and a depending
// tree. The two layouts differ, so code for one cannot read the other.
Tree make_g_picture(Tree next, tPosition pos, tPosition end_pos, tPosition string_pos,
                    tPosition string_end, tStringRef string) {
  auto* n = new_node<n_g_picture>(k_g_picture);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->string_pos = string_pos;
  n->string_end = string_end;
  n->string = string;
  return n;
}

Tree make_g_sign(Tree next, tPosition pos, tPosition end_pos, uint16_t sign) {
  auto* n = new_node<n_g_sign>(k_g_sign);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->sign = sign;
  return n;
}

// Nothing is stored but the link and the place: the clause applies because the node is in the
// group's list.
Tree make_g_justified(Tree next, tPosition pos, tPosition end_pos) {
  auto* n = new_node<n_g_justified>(k_g_justified);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  return n;
}

Tree make_g_blank(Tree next, tPosition pos, tPosition end_pos) {
  auto* n = new_node<n_g_blank>(k_g_blank);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  return n;
}

// column_pos and column_end place the number, so it can be found without searching the clause
// between pos and end_pos.
Tree make_g_column(Tree next, tPosition pos, tPosition end_pos, int32_t column,
                   tPosition column_pos, tPosition column_end) {
  auto* n = new_node<n_g_column>(k_g_column);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->column = column;
  n->column_pos = column_pos;
  n->column_end = column_end;
  return n;
}

Tree make_g_source(Tree next, tPosition pos, tPosition end_pos, Tree operand) {
  auto* n = new_node<n_g_source>(k_g_source);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->operand = operand;
  return n;
}

// The fields are the same as in make_g_source; only the kind tells a VALUE from a SOURCE.
Tree make_g_value(Tree next, tPosition pos, tPosition end_pos, Tree operand) {
  auto* n = new_node<n_g_value>(k_g_value);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->operand = operand;
  return n;
}

// reset is kept apart from reset_on. RESET ON FINAL names no item, so a tree alone could not tell
// it from a SUM without RESET.
Tree make_g_sum(Tree next, tPosition pos, tPosition end_pos, Tree operands, Tree upon,
                uint8_t reset, Tree reset_on) {
  auto* n = new_node<n_g_sum>(k_g_sum);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->operands = operands;
  n->upon = upon;
  n->reset = reset;
  n->reset_on = reset_on;
  return n;
}

Tree make_g_group(Tree next, tPosition pos, tPosition end_pos) {
  auto* n = new_node<n_g_group>(k_g_group);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  return n;
}

Tree make_noscreen_description() {
  auto* n = new_node<n_noscreen_description>(k_noscreen_description);

  return n;
}

Tree make_nostatement() {
  auto* n = new_node<n_nostatement>(k_nostatement);

  return n;
}

// The three exec values have one type and are stored in the order given; none of them is
// interpreted here.
Tree make_s_execute(Tree next, tPosition pos, tPosition end_pos, uint32_t exec_value,
                    uint32_t exec_value_2, uint32_t exec_value_3, Tree operands) {
  auto* n = new_node<n_s_execute>(k_s_execute);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  // A second link beside next. It starts empty, with chained at 0, so a new statement can be put
  // in a list before anything is known about a chain.
  n->chain = NoTree;
  n->chained = 0;
  n->exec_value = exec_value;
  n->exec_value_2 = exec_value_2;
  n->exec_value_3 = exec_value_3;
  n->operands = operands;
  return n;
}

// text_name and replacing are both Trees with the option between them, so swapping the two still
// compiles. The statement only records what was written; nothing is opened or read here.
Tree make_s_copy(Tree next, tPosition pos, tPosition end_pos, Tree text_name, uint16_t option,
                 Tree replacing) {
  auto* n = new_node<n_s_copy>(k_s_copy);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->chain = NoTree;
  n->chained = 0;
  n->text_name = text_name;
  n->option = option;
  n->replacing = replacing;
  // The text name is known from the source but the file is not a parameter: no_ident stands here
  // until later code records one.
  n->file = no_ident;
  return n;
}

// REPLACE brings in no other text, so there is no text_name and no file, only the replacing tree
// that make_s_copy also takes.
Tree make_s_replace(Tree next, tPosition pos, tPosition end_pos, Tree replacing) {
  auto* n = new_node<n_s_replace>(k_s_replace);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->chain = NoTree;
  n->chained = 0;
  n->replacing = replacing;
  return n;
}

Tree make_s_inclure(Tree next, tPosition pos, tPosition end_pos, Tree text_name, char prefix,
                    uint16_t level_shift) {
  auto* n = new_node<n_s_inclure>(k_s_inclure);
  n->next = next;
  n->pos = pos;
  n->end_pos = end_pos;
  n->chain = NoTree;
  n->chained = 0;
  n->text_name = text_name;
  n->prefix = prefix;
  // This is an unsigned 16-bit number. An argument of -1 would arrive as 65535, so a caller cannot
  // pass a downward shift as a negative number and read it back as one.
  n->level_shift = level_shift;
  n->file = no_ident;
  return n;
}

Tree make_nocopy_replacing() {
  auto* n = new_node<n_nocopy_replacing>(k_nocopy_replacing);

  return n;
}

// from and to are each either text or something else, and the flags say which. The caller has to
// set each flag to agree with its tree, since both are stored as given.
Tree make_copy_replacing(Tree next, Tree from, Tree to, uint8_t from_is_text, uint8_t to_is_text,
                         uint16_t mode) {
  auto* n = new_node<n_copy_replacing>(k_copy_replacing);
  n->next = next;
  n->from = from;
  n->to = to;
  n->from_is_text = from_is_text;
  n->to_is_text = to_is_text;
  n->mode = mode;
  return n;
}

Tree make_noidentifier() {
  auto* n = new_node<n_noidentifier>(k_noidentifier);

  return n;
}

// A link around an item, for nodes that have no next of their own. Passing the list so far as next
// puts the new element in front: A, B, C made in that order stand as C, B, A until reverse_list
// turns them round.
Tree make_identifier(Tree next, Tree item) {
  auto* n = new_node<n_identifier>(k_identifier);
  n->next = next;
  n->item = item;
  return n;
}

// Has no attributes and can end a list of expression elements. It is a different kind from the one
// make_noexpression builds, which has a place and an object.
Tree make_noexpression_l() {
  auto* n = new_node<n_noexpression_l>(k_noexpression_l);

  return n;
}

// Operand nodes such as those of make_binary have no next, so this element carries the link and
// item carries the expression. One operand can thus be listed without changing its layout.
Tree make_expression(Tree next, Tree item) {
  auto* n = new_node<n_expression>(k_expression);
  n->next = next;
  n->item = item;
  return n;
}

// Like make_expression, with one more number for a word that goes with the item.
Tree make_expression_word(Tree next, Tree item, uint16_t word) {
  auto* n = new_node<n_expression_word>(k_expression_word);
  n->next = next;
  n->item = item;
  n->word = word;
  return n;
}

// For A - B - C the node for A - B is made first and passed as left. The attribute is called
// operator_ because operator is a C++ keyword and the table's name is used as it is for the field
// and the parameter.
Tree make_binary(tPosition pos, tPosition end_pos, Tree left, uint16_t operator_,
                 tPosition operator_pos, tPosition operator_end, Tree right) {
  auto* n = new_node<n_binary>(k_binary);
  n->pos = pos;
  n->end_pos = end_pos;
  n->left = left;
  n->operator_ = operator_;
  n->operator_pos = operator_pos;
  n->operator_end = operator_end;
  n->right = right;
  return n;
}

Tree make_unary(tPosition pos, tPosition end_pos, uint16_t operator_, tPosition operator_pos,
                tPosition operator_end, Tree operand) {
  auto* n = new_node<n_unary>(k_unary);
  n->pos = pos;
  n->end_pos = end_pos;
  n->operator_ = operator_;
  n->operator_pos = operator_pos;
  n->operator_end = operator_end;
  n->operand = operand;
  return n;
}

// The nesting of the tree already gives the grouping. The node is there so that the brackets
// written in the source, and their place, are not lost.
Tree make_parentheses(tPosition pos, tPosition end_pos, Tree inner) {
  auto* n = new_node<n_parentheses>(k_parentheses);
  n->pos = pos;
  n->end_pos = end_pos;
  n->inner = inner;
  return n;
}

Tree make_name(tPosition pos, tPosition end_pos, tIdent ident, tIdent spelling, uint8_t replaced) {
  auto* n = new_node<n_name>(k_name);
  n->pos = pos;
  n->end_pos = end_pos;
  // NoTree means that no object has been recorded for the name yet. object_mark gives a distinct
  // non-null node, so the two values cannot be confused.
  n->object = NoTree;
  n->ident = ident;
  n->spelling = spelling;
  n->replaced = replaced;
  return n;
}

// end_pos and name_end differ here: in CITY OF ADDRESS the name ends before OF, while the whole
// expression runs on to the end of the qualifier. of_in keeps which of the two words was written,
// and of_in_pos where.
Tree make_qualification(tPosition pos, tPosition end_pos, tIdent ident, tIdent spelling,
                        uint8_t replaced, tPosition name_end, Tree qualifier, uint8_t of_in,
                        tPosition of_in_pos) {
  auto* n = new_node<n_qualification>(k_qualification);
  n->pos = pos;
  n->end_pos = end_pos;
  n->object = NoTree;
  n->ident = ident;
  n->spelling = spelling;
  n->replaced = replaced;
  n->name_end = name_end;
  n->qualifier = qualifier;
  n->of_in = of_in;
  n->of_in_pos = of_in_pos;
  return n;
}

// Stands for an expression that is absent but still has a place in the source. It has an object
// field as the name kinds do.
Tree make_noexpression(tPosition pos, tPosition end_pos) {
  auto* n = new_node<n_noexpression>(k_noexpression);
  n->pos = pos;
  n->end_pos = end_pos;
  n->object = NoTree;
  return n;
}

// The name stays in the node passed as subscripted. T(1) is therefore two nodes, each with its own
// place, and paren_pos marks where the subscripts begin.
Tree make_subscription(tPosition pos, tPosition end_pos, Tree subscripted, Tree subscripts,
                       tPosition paren_pos) {
  auto* n = new_node<n_subscription>(k_subscription);
  n->pos = pos;
  n->end_pos = end_pos;
  n->object = NoTree;
  n->subscripted = subscripted;
  n->subscripts = subscripts;
  n->paren_pos = paren_pos;
  return n;
}

// The function name is held flat in this node and not as a make_name node, so name_pos and
// name_end are needed beside the place of the whole call.
Tree make_function_call(tPosition pos, tPosition end_pos, tIdent ident, tPosition name_pos,
                        tIdent spelling, tPosition name_end, uint8_t replaced, Tree arguments,
                        tPosition paren_pos) {
  auto* n = new_node<n_function_call>(k_function_call);
  n->pos = pos;
  n->end_pos = end_pos;
  n->object = NoTree;
  n->ident = ident;
  n->name_pos = name_pos;
  n->spelling = spelling;
  n->name_end = name_end;
  n->replaced = replaced;
  n->arguments = arguments;
  n->paren_pos = paren_pos;
  return n;
}

// In T(1)(2:3) the subscription is made first and passed as modified. The two bounds share one
// tree, and the colon's place is kept here because neither bound covers it.
Tree make_ref_modification(tPosition pos, tPosition end_pos, Tree modified, Tree bounds,
                           tPosition colon_pos, tPosition paren_pos) {
  auto* n = new_node<n_ref_modification>(k_ref_modification);
  n->pos = pos;
  n->end_pos = end_pos;
  n->object = NoTree;
  n->modified = modified;
  n->bounds = bounds;
  n->colon_pos = colon_pos;
  n->paren_pos = paren_pos;
  return n;
}

// 007 and 7 have the same value, so the spelling is kept to tell how the number was written.
Tree make_integer(tPosition pos, tPosition end_pos, int32_t value, tStringRef spelling,
                  uint8_t replaced) {
  auto* n = new_node<n_integer>(k_integer);
  n->pos = pos;
  n->end_pos = end_pos;
  n->value = value;
  n->spelling = spelling;
  n->replaced = replaced;
  return n;
}

// value is an unsigned 32-bit number here and not a floating-point one, so it must not be used in
// arithmetic as if it were the literal's value.
Tree make_real(tPosition pos, tPosition end_pos, uint32_t value, tStringRef spelling,
               uint8_t replaced) {
  auto* n = new_node<n_real>(k_real);
  n->pos = pos;
  n->end_pos = end_pos;
  n->value = value;
  n->spelling = spelling;
  n->replaced = replaced;
  return n;
}

// value and spelling have the same type and are neighbours; a swap compiles and would put the
// source form where the value is expected.
Tree make_string(tPosition pos, tPosition end_pos, tStringRef value, tStringRef spelling,
                 uint8_t replaced) {
  auto* n = new_node<n_string>(k_string);
  n->pos = pos;
  n->end_pos = end_pos;
  n->value = value;
  n->spelling = spelling;
  n->replaced = replaced;
  return n;
}

// Only a code is kept, without a spelling, so words that share a code cannot be told apart from
// this node alone.
Tree make_figurative_literal(tPosition pos, tPosition end_pos, uint16_t code) {
  auto* n = new_node<n_figurative_literal>(k_figurative_literal);
  n->pos = pos;
  n->end_pos = end_pos;
  n->code = code;
  return n;
}

// text is a 32-bit number here, not a Tree as in make_d_comment, and must not be followed as a
// pointer.
Tree make_pseudo_text(tPosition pos, tPosition end_pos, uint32_t text) {
  auto* n = new_node<n_pseudo_text>(k_pseudo_text);
  n->pos = pos;
  n->end_pos = end_pos;
  n->text = text;
  return n;
}

Tree make_notext() {
  auto* n = new_node<n_notext>(k_notext);

  return n;
}

// Each element is one piece of content with its own file and line. next_link has a case for this
// kind, so pieces collected in front of one another can be put in order by reverse_list.
Tree make_text(Tree next, tIdent file, int32_t line, tStringRef content) {
  auto* n = new_node<n_text>(k_text);
  n->next = next;
  n->file = file;
  n->line = line;
  n->content = content;
  return n;
}

// ident must be final before insert_decl is called, because it chooses the bucket. A later change
// would leave the declaration in the old bucket, where decl_bucket for the new ident does not lead
// unless the low ten bits agree.
Tree make_decl(Tree next, tIdent ident, tPosition pos, tPosition end_pos, tPosition last_end,
               uint16_t level, Tree children, Tree parent, Tree entry, Tree hash_next,
               uint16_t section) {
  auto* n = new_node<n_decl>(k_decl);
  n->next = next;
  n->ident = ident;
  n->pos = pos;
  n->end_pos = end_pos;
  n->last_end = last_end;
  n->level = level;
  n->children = children;
  n->parent = parent;
  n->entry = entry;
  // insert_decl overwrites this with the head of the bucket, so a value passed here lasts only for
  // a declaration that is not inserted.
  n->hash_next = hash_next;
  n->section = section;
  return n;
}

}  // namespace vobcbl
