// The syntax tree of a copybook: node kinds with their numbers, the
// attributes of each kind and one constructor per kind that occurs in a
// tree. Nodes live in blocks that are given back all at once.
#pragma once

#include <cstdint>

#include "support/position.h"
#include "support/string_memory.h"

namespace vobcbl {

struct Node;
using Tree = Node*;
constexpr Tree NoTree = nullptr;

// One data name that a clause of a communication description gives.
struct NameSlot {
  tIdent ident = no_ident;
  tPosition pos;
  tIdent spelling = no_ident;
  tPosition end;
};

enum NodeKind : uint8_t {
  kNoTree = 0,
  k_data_division = 1,
  k_schema_description_l = 2,
  k_noschema_description = 3,
  k_schema_description = 4,
  k_schema_desc_dec = 5,
  k_schema_desc_bull = 6,
  k_keeplist_entry_l = 7,
  k_nokeeplist_entry = 8,
  k_keeplist_entry = 9,
  k_file_description_l = 10,
  k_nofile_description = 11,
  k_file_description_e = 12,
  k_file_description = 13,
  k_file_desc_copy = 14,
  k_file_clause_l = 15,
  k_nofile_clause = 16,
  k_file_clause_c = 17,
  k_assign_to = 18,
  k_assign_from = 19,
  k_reserve = 20,
  k_organization = 21,
  k_padding = 22,
  k_record_delimiter = 23,
  k_access_mode = 24,
  k_access_mode_key = 25,
  k_relative_key = 26,
  k_nominal_key = 27,
  k_file_status = 28,
  k_sort_status = 29,
  k_record_key = 30,
  k_alternate_key = 31,
  k_lock_mode = 32,
  k_password = 33,
  k_report_code = 34,
  k_file_clause = 35,
  k_file_clause_expr = 36,
  k_f_external = 37,
  k_f_global = 38,
  k_f_block = 39,
  k_f_record = 40,
  k_f_record_varying = 41,
  k_f_label_record = 42,
  k_f_value = 43,
  k_f_data_record = 44,
  k_f_linage = 45,
  k_f_code_set = 46,
  k_f_report = 47,
  k_f_recording_mode = 48,
  k_alternate_l = 49,
  k_noalternate = 50,
  k_alternate = 51,
  k_value_l = 52,
  k_novalue = 53,
  k_value_c = 54,
  k_value = 55,
  k_value_word = 56,
  k_value_list = 57,
  k_data_description_entry_l = 58,
  k_nodata_description_entry = 59,
  k_data_description_entry = 60,
  k_format = 61,
  k_format_1 = 62,
  k_format_2 = 63,
  k_format_3 = 64,
  k_format_4 = 65,
  k_format_copy = 66,
  k_data_desc_copy = 67,
  k_d_comment = 68,
  k_data_clause_l = 69,
  k_nodata_clause = 70,
  k_data_clause = 71,
  k_redefines = 72,
  k_picture = 73,
  k_usage = 74,
  k_usage_obj_ref = 75,
  k_sign = 76,
  k_occurs = 77,
  k_value_is = 78,
  k_a_de_scending_l = 79,
  k_noa_de_scending = 80,
  k_a_de_scending = 81,
  k_communication_description_l = 82,
  k_nocommunication_description = 83,
  k_communication_description = 84,
  k_communication_desc = 85,
  k_input = 86,
  k_output = 87,
  k_i_o = 88,
  k_communication_desc_copy = 89,
  k_report_description_l = 90,
  k_noreport_description = 91,
  k_report_description_e = 92,
  k_report_description = 93,
  k_report_desc_copy = 94,
  k_report_group_description_l = 95,
  k_noreport_group_description = 96,
  k_report_group_description = 97,
  k_report_clause_l = 98,
  k_noreport_clause = 99,
  k_report_clause = 100,
  k_r_global = 101,
  k_r_code = 102,
  k_r_control = 103,
  k_r_page = 104,
  k_r_copy = 105,
  k_report_group_clause_l = 106,
  k_noreport_group_clause = 107,
  k_report_group_clause = 108,
  k_g_line_number = 109,
  k_g_next_group = 110,
  k_g_type = 111,
  k_g_usage = 112,
  k_g_picture = 113,
  k_g_sign = 114,
  k_g_justified = 115,
  k_g_blank = 116,
  k_g_column = 117,
  k_g_source = 118,
  k_g_value = 119,
  k_g_sum = 120,
  k_g_group = 121,
  k_screen_description_l = 122,
  k_noscreen_description = 123,
  k_screen_description_e = 124,
  k_screen_description = 125,
  k_screen_desc_copy = 126,
  k_screen_clause_l = 127,
  k_noscreen_clause = 128,
  k_screen_clause = 129,
  k_s_clause_expr = 130,
  k_s_line = 131,
  k_s_column = 132,
  k_s_sign = 133,
  k_statement_l = 134,
  k_nostatement = 135,
  k_statement = 136,
  k_s_execute = 137,
  k_s_copy = 138,
  k_s_replace = 139,
  k_s_comment = 140,
  k_s_inclure = 141,
  k_copy_replacing_l = 142,
  k_nocopy_replacing = 143,
  k_copy_replacing = 144,
  k_identifier_l = 145,
  k_noidentifier = 146,
  k_identifier = 147,
  k_identifier_word = 148,
  k_identifier_word_2 = 149,
  k_identifier_list = 150,
  k_identifier_list_2 = 151,
  k_expression_l = 152,
  k_noexpression_l = 153,
  k_expression = 154,
  k_expression_word = 155,
  k_expression_c = 156,
  k_binary = 157,
  k_unary = 158,
  k_parentheses = 159,
  k_identifier_c = 160,
  k_subscription_c = 161,
  k_qualification_c = 162,
  k_name = 163,
  k_qualification = 164,
  k_noexpression = 165,
  k_subscription = 166,
  k_function_call = 167,
  k_ref_modification = 168,
  k_literal = 169,
  k_integer = 170,
  k_real = 171,
  k_string = 172,
  k_figurative_literal = 173,
  k_pseudo_text = 174,
  k_text_l = 175,
  k_notext = 176,
  k_text = 177,
  k_decl = 178,
};
constexpr int kNodeKinds = 178;

struct Node {
  uint8_t Kind;
  uint16_t mark;
};

struct n_data_division : Node {
  Tree schema_section;
  Tree file_section;
  Tree subschema_section;
  Tree working_storage;
  Tree virtual_storage;
  Tree local_storage;
  Tree linkage;
  Tree communication;
  Tree report;
  Tree screen;
  tPosition pos;
  tPosition schema_pos;
  tPosition schema_end;
  tPosition file_pos;
  tPosition file_end;
  tPosition subschema_pos;
  tPosition subschema_end;
  tPosition working_pos;
  tPosition working_end;
  tPosition virtual_pos;
  tPosition virtual_end;
  tPosition local_pos;
  tPosition local_end;
  tPosition linkage_pos;
  tPosition linkage_end;
  tPosition communication_pos;
  tPosition communication_end;
  tPosition report_pos;
  tPosition report_end;
  tPosition screen_pos;
  tPosition screen_end;
  tPosition end_pos;
  Tree decls;  // set later
};
struct n_schema_description_l : Node {};
struct n_noschema_description : n_schema_description_l {};
struct n_schema_description : n_schema_description_l {};
struct n_keeplist_entry_l : Node {};
struct n_file_description_l : Node {};
struct n_nofile_description : n_file_description_l {};
struct n_file_description_e : n_file_description_l {};
struct n_file_clause_l : Node {};
struct n_file_clause_c : n_file_clause_l {};
struct n_alternate_l : Node {};
struct n_value_l : Node {};
struct n_value_c : n_value_l {};
struct n_data_description_entry_l : Node {};
struct n_nodata_description_entry : n_data_description_entry_l {};
struct n_data_description_entry : n_data_description_entry_l {
  Tree next;
};
struct n_format : n_data_description_entry {
  uint16_t level;
  tStringRef level_spelling;
  tIdent ident;
  tPosition name_pos;
  tIdent spelling;
  tPosition name_end;
  uint8_t replaced;
  tPosition level_pos;
  tPosition end_pos;
  Tree decl;  // set later
};
struct n_format_1 : n_format {
  Tree clauses;
};
struct n_format_2 : n_format {
  tIdent qualifier_ident;
  tPosition qualifier_pos;
  tIdent qualifier_spelling;
  tPosition qualifier_end;
  Tree renames;
  Tree renames_thru;
};
struct n_format_3 : n_format {
  Tree values;
  Tree false_value;
};
struct n_format_4 : n_format {
  Tree value;
};
struct n_format_copy : n_format {
  Tree clauses;
  Tree entries;
};
struct n_data_desc_copy : n_data_description_entry {
  Tree statement;
};
struct n_d_comment : n_data_description_entry {
  Tree text;
};
struct n_data_clause_l : Node {};
struct n_nodata_clause : n_data_clause_l {};
struct n_data_clause : n_data_clause_l {
  Tree next;
  tPosition pos;
  tPosition end_pos;
  uint16_t code;
};
struct n_redefines : n_data_clause {
  Tree redefined;
};
struct n_picture : n_data_clause {
  tPosition string_pos;
  tPosition string_end;
  tStringRef string;
  tStringRef spelling;
  uint8_t replaced;
  Tree depending;
};
struct n_usage : n_data_clause {
  uint16_t usage;
  uint8_t native;
};
// usage 85 (OBJECT REFERENCE); native is the METACLASS flag.
struct n_usage_obj_ref : n_usage {
  Tree class_name;
};
struct n_sign : n_data_clause {
  uint16_t sign;
};
struct n_occurs : n_data_clause {
  int32_t min;
  tPosition min_pos;
  tPosition min_end;
  int32_t max;
  tPosition max_pos;
  tPosition max_end;
  Tree depending;
  Tree keys;
  Tree indexes;
};
struct n_value_is : n_data_clause {
  Tree values;
};
struct n_a_de_scending_l : Node {};
struct n_noa_de_scending : n_a_de_scending_l {};
struct n_a_de_scending : n_a_de_scending_l {
  Tree next;
  uint16_t order;
  Tree keys;
};
struct n_communication_description_l : Node {};
struct n_nocommunication_description : n_communication_description_l {};
struct n_communication_description : n_communication_description_l {
  Tree next;
};
struct n_communication_desc : n_communication_description {
  tIdent ident;
  tPosition name_pos;
  tIdent spelling;
  tPosition name_end;
  uint8_t initial;
  Tree records;
  tPosition pos;
  tPosition records_end;
};
struct n_input : n_communication_desc {
  NameSlot queue;
  NameSlot sub_queue_1;
  NameSlot sub_queue_2;
  NameSlot sub_queue_3;
  NameSlot message_date;
  NameSlot message_time;
  NameSlot symbolic_source;
  NameSlot text_length;
  NameSlot end_key;
  NameSlot status_key;
  NameSlot message_count;
};
struct n_output : n_communication_desc {
  NameSlot destination_count;
  NameSlot text_length;
  NameSlot status_key;
  int32_t destination_table;
  tPosition destination_table_pos;
  tPosition destination_table_end;
  Tree indexed_by;
  NameSlot error_key;
  NameSlot symbolic_destination;
};
struct n_i_o : n_communication_desc {
  NameSlot message_date;
  NameSlot message_time;
  NameSlot symbolic_terminal;
  NameSlot text_length;
  NameSlot end_key;
  NameSlot status_key;
};
struct n_communication_desc_copy : n_communication_description {
  Tree statement;
};
struct n_report_description_l : Node {};
struct n_noreport_description : n_report_description_l {};
struct n_report_description_e : n_report_description_l {
  Tree next;
};
struct n_report_description : n_report_description_e {
  tIdent ident;
  tPosition name_pos;
  tIdent spelling;
  tPosition name_end;
  Tree clauses;
  Tree groups;
  tPosition pos;
  tPosition groups_end;
};
struct n_report_desc_copy : n_report_description_e {
  Tree statement;
};
struct n_report_group_description_l : Node {};
struct n_noreport_group_description : n_report_group_description_l {};
struct n_report_group_description : n_report_group_description_l {
  Tree next;
  uint16_t level;
  tIdent ident;
  tPosition name_pos;
  tIdent spelling;
  tPosition name_end;
  Tree clauses;
  tPosition level_pos;
  tPosition end_pos;
  Tree decl;  // set later
};
struct n_report_clause_l : Node {};
struct n_noreport_clause : n_report_clause_l {};
struct n_report_clause : n_report_clause_l {
  Tree next;
  tPosition pos;
  tPosition end_pos;
};
struct n_r_global : n_report_clause {};
struct n_r_code : n_report_clause {
  Tree code_value;
};
struct n_r_control : n_report_clause {
  uint8_t final;
  Tree names;
};
struct n_r_page : n_report_clause {
  int32_t lines;
  tPosition lines_pos;
  tPosition lines_end;
  Tree limits;
};
struct n_r_copy : n_report_clause {
  Tree statement;
};
struct n_report_group_clause_l : Node {};
struct n_noreport_group_clause : n_report_group_clause_l {};
struct n_report_group_clause : n_report_group_clause_l {
  Tree next;
  tPosition pos;
  tPosition end_pos;
};
struct n_g_line_number : n_report_group_clause {
  uint16_t mode;
  int32_t number;
  tPosition number_pos;
  tPosition number_end;
};
struct n_g_next_group : n_report_group_clause {
  uint16_t mode;
  int32_t number;
  tPosition number_pos;
  tPosition number_end;
};
struct n_g_type : n_report_group_clause {
  uint16_t type;
  Tree operand;
};
struct n_g_usage : n_report_group_clause {
  uint16_t usage;
};
struct n_g_picture : n_report_group_clause {
  tPosition string_pos;
  tPosition string_end;
  tStringRef string;
};
struct n_g_sign : n_report_group_clause {
  uint16_t sign;
};
struct n_g_justified : n_report_group_clause {};
struct n_g_blank : n_report_group_clause {};
struct n_g_column : n_report_group_clause {
  int32_t column;
  tPosition column_pos;
  tPosition column_end;
};
struct n_g_source : n_report_group_clause {
  Tree operand;
};
struct n_g_value : n_report_group_clause {
  Tree operand;
};
struct n_g_sum : n_report_group_clause {
  Tree operands;
  Tree upon;
  uint8_t reset;
  Tree reset_on;
};
struct n_g_group : n_report_group_clause {};
struct n_screen_description_l : Node {};
struct n_noscreen_description : n_screen_description_l {};
struct n_screen_description_e : n_screen_description_l {};
struct n_screen_clause_l : Node {};
struct n_statement_l : Node {};
struct n_nostatement : n_statement_l {};
struct n_statement : n_statement_l {
  Tree next;
  tPosition pos;
  tPosition end_pos;
  Tree chain;       // set later
  uint8_t chained;  // set later
};
struct n_s_execute : n_statement {
  uint32_t exec_value;
  uint32_t exec_value_2;
  uint32_t exec_value_3;
  Tree operands;
};
struct n_s_copy : n_statement {
  Tree text_name;
  uint16_t option;
  Tree replacing;
  tIdent file;  // set later
};
struct n_s_replace : n_statement {
  Tree replacing;
};
struct n_s_inclure : n_statement {
  Tree text_name;
  char prefix;
  uint16_t level_shift;
  tIdent file;  // set later
};
struct n_copy_replacing_l : Node {};
struct n_nocopy_replacing : n_copy_replacing_l {};
struct n_copy_replacing : n_copy_replacing_l {
  Tree next;
  Tree from;
  Tree to;
  uint8_t from_is_text;
  uint8_t to_is_text;
  uint16_t mode;
};
struct n_identifier_l : Node {};
struct n_noidentifier : n_identifier_l {};
struct n_identifier : n_identifier_l {
  Tree next;
  Tree item;
};
struct n_expression_l : Node {};
struct n_noexpression_l : n_expression_l {};
struct n_expression : n_expression_l {
  Tree next;
  Tree item;
};
struct n_expression_word : n_expression {
  uint16_t word;
};
struct n_expression_c : Node {
  tPosition pos;
  tPosition end_pos;
};
struct n_binary : n_expression_c {
  Tree left;
  uint16_t operator_;
  tPosition operator_pos;
  tPosition operator_end;
  Tree right;
};
struct n_unary : n_expression_c {
  uint16_t operator_;
  tPosition operator_pos;
  tPosition operator_end;
  Tree operand;
};
struct n_parentheses : n_expression_c {
  Tree inner;
};
struct n_identifier_c : n_expression_c {
  Tree object;  // set later
};
struct n_subscription_c : n_identifier_c {};
struct n_qualification_c : n_subscription_c {};
struct n_name : n_qualification_c {
  tIdent ident;
  tIdent spelling;
  uint8_t replaced;
};
struct n_qualification : n_qualification_c {
  tIdent ident;
  tIdent spelling;
  uint8_t replaced;
  tPosition name_end;
  Tree qualifier;
  uint8_t of_in;
  tPosition of_in_pos;
};
struct n_noexpression : n_qualification_c {};
struct n_subscription : n_subscription_c {
  Tree subscripted;
  Tree subscripts;
  tPosition paren_pos;
};
struct n_function_call : n_subscription_c {
  tIdent ident;
  tPosition name_pos;
  tIdent spelling;
  tPosition name_end;
  uint8_t replaced;
  Tree arguments;
  tPosition paren_pos;
};
struct n_ref_modification : n_identifier_c {
  Tree modified;
  Tree bounds;
  tPosition colon_pos;
  tPosition paren_pos;
};
struct n_literal : n_expression_c {};
struct n_integer : n_literal {
  int32_t value;
  tStringRef spelling;
  uint8_t replaced;
};
struct n_real : n_literal {
  uint32_t value;
  tStringRef spelling;
  uint8_t replaced;
};
struct n_string : n_literal {
  tStringRef value;
  tStringRef spelling;
  uint8_t replaced;
};
struct n_figurative_literal : n_literal {
  uint16_t code;
};
struct n_pseudo_text : n_expression_c {
  uint32_t text;
};
struct n_text_l : Node {};
struct n_notext : n_text_l {};
struct n_text : n_text_l {
  Tree next;
  tIdent file;
  int32_t line;
  tStringRef content;
};
struct n_decl : Node {
  Tree next;
  tIdent ident;
  tPosition pos;
  tPosition end_pos;
  tPosition last_end;
  uint16_t level;
  Tree children;
  Tree parent;
  Tree entry;
  Tree hash_next;
  uint16_t section;
};

// Constructors: the attributes in order, inherited ones first, without
// those set later.
Tree make_data_division(Tree schema_section, Tree file_section, Tree subschema_section,
                        Tree working_storage, Tree virtual_storage, Tree local_storage,
                        Tree linkage, Tree communication, Tree report, Tree screen, tPosition pos,
                        tPosition schema_pos, tPosition schema_end, tPosition file_pos,
                        tPosition file_end, tPosition subschema_pos, tPosition subschema_end,
                        tPosition working_pos, tPosition working_end, tPosition virtual_pos,
                        tPosition virtual_end, tPosition local_pos, tPosition local_end,
                        tPosition linkage_pos, tPosition linkage_end, tPosition communication_pos,
                        tPosition communication_end, tPosition report_pos, tPosition report_end,
                        tPosition screen_pos, tPosition screen_end, tPosition end_pos);
Tree make_noschema_description();
Tree make_nofile_description();
Tree make_nodata_description_entry();
Tree make_format_1(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, Tree clauses);
Tree make_format_2(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, tIdent qualifier_ident,
                   tPosition qualifier_pos, tIdent qualifier_spelling, tPosition qualifier_end,
                   Tree renames, Tree renames_thru);
Tree make_format_3(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, Tree values, Tree false_value);
Tree make_format_4(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                   tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                   tPosition level_pos, tPosition end_pos, Tree value);
Tree make_format_copy(Tree next, uint16_t level, tStringRef level_spelling, tIdent ident,
                      tPosition name_pos, tIdent spelling, tPosition name_end, uint8_t replaced,
                      tPosition level_pos, tPosition end_pos, Tree clauses, Tree entries);
Tree make_data_desc_copy(Tree next, Tree statement);
Tree make_d_comment(Tree next, Tree text);
Tree make_nodata_clause();
Tree make_data_clause(Tree next, tPosition pos, tPosition end_pos, uint16_t code);
Tree make_redefines(Tree next, tPosition pos, tPosition end_pos, uint16_t code, Tree redefined);
Tree make_picture(Tree next, tPosition pos, tPosition end_pos, uint16_t code, tPosition string_pos,
                  tPosition string_end, tStringRef string, tStringRef spelling, uint8_t replaced,
                  Tree depending);
Tree make_usage(Tree next, tPosition pos, tPosition end_pos, uint16_t code, uint16_t usage,
                uint8_t native);
Tree make_usage_obj_ref(Tree next, tPosition pos, tPosition end_pos, uint16_t code, uint16_t usage,
                        uint8_t native, Tree class_name);
Tree make_sign(Tree next, tPosition pos, tPosition end_pos, uint16_t code, uint16_t sign);
Tree make_occurs(Tree next, tPosition pos, tPosition end_pos, uint16_t code, int32_t min,
                 tPosition min_pos, tPosition min_end, int32_t max, tPosition max_pos,
                 tPosition max_end, Tree depending, Tree keys, Tree indexes);
Tree make_value_is(Tree next, tPosition pos, tPosition end_pos, uint16_t code, Tree values);
Tree make_noa_de_scending();
Tree make_a_de_scending(Tree next, uint16_t order, Tree keys);
Tree make_nocommunication_description();
Tree make_input(Tree next, tIdent ident, tPosition name_pos, tIdent spelling, tPosition name_end,
                uint8_t initial, Tree records, tPosition pos, tPosition records_end,
                const NameSlot& queue, const NameSlot& sub_queue_1, const NameSlot& sub_queue_2,
                const NameSlot& sub_queue_3, const NameSlot& message_date,
                const NameSlot& message_time, const NameSlot& symbolic_source,
                const NameSlot& text_length, const NameSlot& end_key, const NameSlot& status_key,
                const NameSlot& message_count);
Tree make_output(Tree next, tIdent ident, tPosition name_pos, tIdent spelling, tPosition name_end,
                 uint8_t initial, Tree records, tPosition pos, tPosition records_end,
                 const NameSlot& destination_count, const NameSlot& text_length,
                 const NameSlot& status_key, int32_t destination_table,
                 tPosition destination_table_pos, tPosition destination_table_end, Tree indexed_by,
                 const NameSlot& error_key, const NameSlot& symbolic_destination);
Tree make_i_o(Tree next, tIdent ident, tPosition name_pos, tIdent spelling, tPosition name_end,
              uint8_t initial, Tree records, tPosition pos, tPosition records_end,
              const NameSlot& message_date, const NameSlot& message_time,
              const NameSlot& symbolic_terminal, const NameSlot& text_length,
              const NameSlot& end_key, const NameSlot& status_key);
Tree make_communication_desc_copy(Tree next, Tree statement);
Tree make_noreport_description();
Tree make_report_description(Tree next, tIdent ident, tPosition name_pos, tIdent spelling,
                             tPosition name_end, Tree clauses, Tree groups, tPosition pos,
                             tPosition groups_end);
Tree make_report_desc_copy(Tree next, Tree statement);
Tree make_noreport_group_description();
Tree make_report_group_description(Tree next, uint16_t level, tIdent ident, tPosition name_pos,
                                   tIdent spelling, tPosition name_end, Tree clauses,
                                   tPosition level_pos, tPosition end_pos);
Tree make_noreport_clause();
Tree make_r_global(Tree next, tPosition pos, tPosition end_pos);
Tree make_r_code(Tree next, tPosition pos, tPosition end_pos, Tree code_value);
Tree make_r_control(Tree next, tPosition pos, tPosition end_pos, uint8_t final, Tree names);
Tree make_r_page(Tree next, tPosition pos, tPosition end_pos, int32_t lines, tPosition lines_pos,
                 tPosition lines_end, Tree limits);
Tree make_r_copy(Tree next, tPosition pos, tPosition end_pos, Tree statement);
Tree make_noreport_group_clause();
Tree make_g_line_number(Tree next, tPosition pos, tPosition end_pos, uint16_t mode, int32_t number,
                        tPosition number_pos, tPosition number_end);
Tree make_g_next_group(Tree next, tPosition pos, tPosition end_pos, uint16_t mode, int32_t number,
                       tPosition number_pos, tPosition number_end);
Tree make_g_type(Tree next, tPosition pos, tPosition end_pos, uint16_t type, Tree operand);
Tree make_g_usage(Tree next, tPosition pos, tPosition end_pos, uint16_t usage);
Tree make_g_picture(Tree next, tPosition pos, tPosition end_pos, tPosition string_pos,
                    tPosition string_end, tStringRef string);
Tree make_g_sign(Tree next, tPosition pos, tPosition end_pos, uint16_t sign);
Tree make_g_justified(Tree next, tPosition pos, tPosition end_pos);
Tree make_g_blank(Tree next, tPosition pos, tPosition end_pos);
Tree make_g_column(Tree next, tPosition pos, tPosition end_pos, int32_t column,
                   tPosition column_pos, tPosition column_end);
Tree make_g_source(Tree next, tPosition pos, tPosition end_pos, Tree operand);
Tree make_g_value(Tree next, tPosition pos, tPosition end_pos, Tree operand);
Tree make_g_sum(Tree next, tPosition pos, tPosition end_pos, Tree operands, Tree upon,
                uint8_t reset, Tree reset_on);
Tree make_g_group(Tree next, tPosition pos, tPosition end_pos);
Tree make_noscreen_description();
Tree make_nostatement();
Tree make_s_execute(Tree next, tPosition pos, tPosition end_pos, uint32_t exec_value,
                    uint32_t exec_value_2, uint32_t exec_value_3, Tree operands);
Tree make_s_copy(Tree next, tPosition pos, tPosition end_pos, Tree text_name, uint16_t option,
                 Tree replacing);
Tree make_s_replace(Tree next, tPosition pos, tPosition end_pos, Tree replacing);
Tree make_s_inclure(Tree next, tPosition pos, tPosition end_pos, Tree text_name, char prefix,
                    uint16_t level_shift);
Tree make_nocopy_replacing();
Tree make_copy_replacing(Tree next, Tree from, Tree to, uint8_t from_is_text, uint8_t to_is_text,
                         uint16_t mode);
Tree make_noidentifier();
Tree make_identifier(Tree next, Tree item);
Tree make_noexpression_l();
Tree make_expression(Tree next, Tree item);
Tree make_expression_word(Tree next, Tree item, uint16_t word);
Tree make_binary(tPosition pos, tPosition end_pos, Tree left, uint16_t operator_,
                 tPosition operator_pos, tPosition operator_end, Tree right);
Tree make_unary(tPosition pos, tPosition end_pos, uint16_t operator_, tPosition operator_pos,
                tPosition operator_end, Tree operand);
Tree make_parentheses(tPosition pos, tPosition end_pos, Tree inner);
Tree make_name(tPosition pos, tPosition end_pos, tIdent ident, tIdent spelling, uint8_t replaced);
Tree make_qualification(tPosition pos, tPosition end_pos, tIdent ident, tIdent spelling,
                        uint8_t replaced, tPosition name_end, Tree qualifier, uint8_t of_in,
                        tPosition of_in_pos);
Tree make_noexpression(tPosition pos, tPosition end_pos);
Tree make_subscription(tPosition pos, tPosition end_pos, Tree subscripted, Tree subscripts,
                       tPosition paren_pos);
Tree make_function_call(tPosition pos, tPosition end_pos, tIdent ident, tPosition name_pos,
                        tIdent spelling, tPosition name_end, uint8_t replaced, Tree arguments,
                        tPosition paren_pos);
Tree make_ref_modification(tPosition pos, tPosition end_pos, Tree modified, Tree bounds,
                           tPosition colon_pos, tPosition paren_pos);
Tree make_integer(tPosition pos, tPosition end_pos, int32_t value, tStringRef spelling,
                  uint8_t replaced);
Tree make_real(tPosition pos, tPosition end_pos, uint32_t value, tStringRef spelling,
               uint8_t replaced);
Tree make_string(tPosition pos, tPosition end_pos, tStringRef value, tStringRef spelling,
                 uint8_t replaced);
Tree make_figurative_literal(tPosition pos, tPosition end_pos, uint16_t code);
Tree make_pseudo_text(tPosition pos, tPosition end_pos, uint32_t text);
Tree make_notext();
Tree make_text(Tree next, tIdent file, int32_t line, tStringRef content);
Tree make_decl(Tree next, tIdent ident, tPosition pos, tPosition end_pos, tPosition last_end,
               uint16_t level, Tree children, Tree parent, Tree entry, Tree hash_next,
               uint16_t section);

// The mark in an identifier's `object` that keeps the declaration check
// from resolving it (names of directive operands).
Tree object_mark();

// Kind k's node when t has that kind or a subkind of it, else null.
bool is_type(Tree t, int k);
template <class T>
T* as(Tree t, int k) {
  return is_type(t, k) ? static_cast<T*>(t) : nullptr;
}
// Turns a list of element nodes around in place; the terminator stays last.
Tree reverse_list(Tree list);
// The next element of a list element; its terminator for the last one.
Tree list_next(Tree element);
// Puts a declaration at the head of bucket ident AND 1023.
void insert_decl(Tree decl);
Tree decl_bucket(tIdent ident);
void clear_decl_hash();
// Gives back every block of node memory; all nodes become invalid.
void release_tree();
// Bytes of node memory in use (blocks of kTreeBlockSize plus their links).
std::size_t tree_memory();
// The name of a node kind, "NoTree" for 0.
const char* kind_name(int kind);

constexpr std::size_t kTreeBlockSize = 20480;

// Node memory, for the constructors.
void* alloc_node(std::size_t size);
template <class T>
T* new_node(uint8_t kind) {
  T* n = static_cast<T*>(alloc_node(sizeof(T)));
  n->Kind = kind;
  n->mark = 0;
  return n;
}

}  // namespace vobcbl
