// Actions of the main grammar: the clauses of a data description entry and
// the PICTURE string.
#include <string>

#include "declare/declarations.h"
#include "grammar/main_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "support/idents.h"
#include "support/string_memory.h"

namespace vobcbl {
namespace {

using grammar::state;

// Clause, usage and sign codes of the keywords that give them.
uint16_t clause_code(int token) {
  switch (token) {
    case 96:
      return 6;  // EXTERNAL
    case 116:
      return 55;  // GLOBAL
    case 247:
      return 60;  // SYNCHRONIZED
    case 140:
      return 61;  // SYNCHRONIZED LEFT
    case 220:
      return 62;  // SYNCHRONIZED RIGHT
    case 133:
      return 63;  // JUSTIFIED
    case 31:
      return 64;  // BLANK WHEN ZERO
    case 30:
      return 66;  // BINARY
    case 46:
      return 67;  // COMPUTATIONAL
    case 80:
      return 14;  // DISPLAY
    case 127:
      return 68;  // INDEX
    case 184:
      return 69;  // PACKED-DECIMAL
    case 47:
      return 70;  // COMPUTATIONAL-0
    case 48:
      return 71;
    case 51:
      return 72;
    case 52:
      return 73;
    case 53:
      return 74;
    case 54:
      return 75;
    case 55:
      return 76;
    case 56:
      return 77;
    case 57:
      return 78;
    case 49:
      return 79;  // COMPUTATIONAL-11
    case 50:
      return 80;  // COMPUTATIONAL-12
    case 58:
      return 81;  // COMPUTATIONAL-X
    case 193:
      return 82;  // POINTER
    case 81:
      return 83;  // DISPLAY-1
    case 196:
      return 84;  // PROCEDURE-POINTER
    case 72:
      return 91;  // DB-KEY
    case 66:
      return 424;  // CURSOR
    // cbl_sign_position adds 1 to the codes of LEADING and TRAILING when its flag is set, so 87
    // and 89 are in use too and must not be given to another keyword.
    case 139:
      return 86;  // LEADING
    case 259:
      return 88;  // TRAILING
    case 23:
      return 92;  // ASCENDING
    case 76:
      return 93;  // DESCENDING
    default:
      return 0;
  }
}

// The object is left unset, so that the name is still looked up later; index_name differs in just
// this.
Tree name_node(const tScanAttribute& t) {
  return make_name(t.Position, t.EndPosition, t.value1, t.value2, t.replaced);
}

// Index names are declared by the clause, not references to check.
Tree index_name(const tScanAttribute& t) {
  Tree name = name_node(t);
  static_cast<n_name*>(name)->object = object_mark();
  return name;
}

// The four OCCURS forms meet here. Without a minimum, min is null and the node gets -1 and no
// positions: "OCCURS 5" gives -1 and 5, "OCCURS 1 TO 5" gives 1 and 5. The keys are reversed here,
// but the indexes arrive in source order from cbl_indexed.
Tree occurs(LalrParser& p, ParseValue* rhs, const ParseValue* min, const ParseValue& max,
            Tree depending, const ParseValue& keys, const ParseValue& indexes) {
  const tPosition none = no_position;
  return make_occurs(NoTree, rhs[0].token.Position, p.previous_end(), 59,
                     min ? static_cast<int32_t>(min->token.value2) : -1,
                     min ? min->token.Position : none, min ? min->token.EndPosition : none,
                     static_cast<int32_t>(max.token.value2), max.token.Position,
                     max.token.EndPosition, depending, reverse_list(keys.tree), indexes.tree);
}

// A node that stands for an expression that was not written. It fills the DEPENDING place of
// OCCURS and PICTURE, and the class place of an object reference.
Tree no_depending() { return make_noexpression(no_position, no_position); }

void append_picture(std::string_view normalised, std::string_view written) {
  std::string& a = state().picture;
  std::string& b = state().picture_written;
  // The two strings can differ in length, so each is tested by itself. A piece that would pass
  // kMaxStringLength is left out whole; one that just reaches it is still added.
  if (a.size() + normalised.size() <= kMaxStringLength) a += normalised;
  if (b.size() + written.size() <= kMaxStringLength) b += written;
}

}  // namespace

void cbl_no_clauses(LalrParser&, ParseValue*, ParseValue& r) { r.tree = make_nodata_clause(); }
// Each clause is put in front of those before it, so the list runs from the last clause written to
// the first.
void cbl_next_clause(LalrParser&, ParseValue* rhs, ParseValue& r) {
  static_cast<n_data_clause*>(rhs[1].tree)->next = rhs[0].tree;
  r.tree = rhs[1].tree;
}

// The redefined item is the newest declaration of the name (the entry
// before this one at its level); another item of that name elsewhere makes
// no ambiguity. A name not declared yet is left to the check.
void cbl_redefines(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  Tree name = name_node(rhs[1].token);
  static_cast<n_name*>(name)->object = lookup(rhs[1].token.value1);
  r.tree = make_redefines(NoTree, rhs[0].token.Position, p.previous_end(), 54, name);
}

// EXTERNAL, GLOBAL, SYNCHRONIZED [LEFT|RIGHT], JUSTIFIED, BLANK WHEN ZERO.
static Tree flag_clause(LalrParser& p, const ParseValue& first, uint16_t code) {
  return make_data_clause(NoTree, first.token.Position, p.previous_end(), code);
}
void cbl_flag_clause(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = flag_clause(p, rhs[0], clause_code(rhs[0].code));
}
// The clause starts at the keyword in rhs[1]; the optional word before it is not part of the
// node's range.
void cbl_noise_flag_clause(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = flag_clause(p, rhs[1], clause_code(rhs[1].code));
}
// The position comes from SYNCHRONIZED, the code from the side: 61 for LEFT, 62 for RIGHT.
void cbl_sync_side(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = flag_clause(p, rhs[0], clause_code(rhs[1].code));
}

void cbl_picture(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const ParseValue& s = rhs[2];
  // The string's value carries its own range in pos and end, its normalised text in value1, its
  // written text in value2 and the replaced mark in flag, all set by cbl_picture_string.
  r.tree = make_picture(NoTree, rhs[0].token.Position, p.previous_end(), 56, s.pos, s.end,
                        s.token.value1, s.token.value2, s.flag, no_depending());
}
void cbl_picture_depending(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const ParseValue& s = rhs[2];
  r.tree = make_picture(NoTree, rhs[0].token.Position, p.previous_end(), 56, s.pos, s.end,
                        s.token.value1, s.token.value2, s.flag, name_node(rhs[5].token));
}
void cbl_picture_start(LalrParser& p, ParseValue*, ParseValue& r) {
  // Both strings are shared by all pictures and must be emptied before the first piece, or the
  // previous picture would stand in front of this one.
  state().picture.clear();
  state().picture_written.clear();
  // No piece has been taken yet, so the parser's current token is the first one of the string.
  r.pos = p.current_attribute().Position;
}
void cbl_picture_string(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r = ParseValue{};
  r.pos = rhs[0].pos;
  r.end = p.previous_end();
  // The pieces are complete at this point and are stored as strings of their own, so the next
  // picture can reuse the buffers. For X(5) the pieces X and (5) have been joined to "X(5)".
  r.token.value1 = put_string(state().picture);
  r.token.value2 = put_string(state().picture_written);
  r.flag = rhs[2].token.replaced;
}
void cbl_piece_word(LalrParser&, ParseValue* rhs, ParseValue&) {
  const tScanAttribute& t = rhs[0].token;
  // A value2 of 0 means that no separate spelling was recorded; the identifier then serves as the
  // written text too.
  append_picture(ident_text(t.value1), ident_text(t.value2 != 0 ? t.value2 : t.value1));
}
void cbl_piece_text(LalrParser&, ParseValue* rhs, ParseValue&) {
  const std::string_view text = string_text(rhs[0].token.value1);
  append_picture(text, text);
}
void cbl_piece_symbol(LalrParser&, ParseValue* rhs, ParseValue&) {
  // The picture's dot is spelled out here; the other symbols take their text from the token name.
  const std::string_view text = rhs[0].code == tPictureDot ? "." : TokenName(rhs[0].code);
  append_picture(text, text);
}
void cbl_piece_repeat(LalrParser&, ParseValue* rhs, ParseValue&) {
  // The text is made from the number, so (05) and (5) both add "(5)", to the written string as
  // well.
  const std::string text = "(" + std::to_string(rhs[1].token.value2) + ")";
  append_picture(text, text);
}

static Tree usage(LalrParser& p, tPosition pos, const ParseValue& word) {
  return make_usage(NoTree, pos, p.previous_end(), 57, static_cast<uint16_t>(word.number),
                    word.flag);
}
void cbl_usage_clause(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = usage(p, rhs[0].token.Position, rhs[2]);
}
// Without the word USAGE the clause begins at the usage word, so cbl_usage_word and its siblings
// record their position in pos.
void cbl_bare_usage(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = usage(p, rhs[0].pos, rhs[0]);
}
void cbl_usage_word(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.number = clause_code(rhs[0].code);
  r.pos = rhs[0].token.Position;
  r.flag = 0;
}
void cbl_usage_native(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.number = clause_code(rhs[0].code);
  r.pos = rhs[0].token.Position;
  // The flag comes from the optional word after the usage; cbl_usage_word sets 0 in its place.
  r.flag = rhs[1].flag;
}
void cbl_usage_cursor(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The same code that clause_code gives for token 66.
  r.number = 424;
  r.pos = rhs[2].token.Position;
  r.flag = 0;
}
// Both spellings, with and without USAGE, end here; they differ only in where the class stands in
// rhs. The flag is 1 for a metaclass and 0 for a plain class or none.
static Tree object_reference(LalrParser& p, tPosition pos, const ParseValue& object_class) {
  return make_usage_obj_ref(NoTree, pos, p.previous_end(), 57, 85, object_class.flag,
                            object_class.tree);
}
void cbl_usage_object_reference(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = object_reference(p, rhs[0].token.Position, rhs[4]);
}
void cbl_object_reference(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = object_reference(p, rhs[0].token.Position, rhs[2]);
}
void cbl_class_name(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = name_node(rhs[0].token);
  r.flag = 0;
}
void cbl_metaclass(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = name_node(rhs[2].token);
  r.flag = 1;
}
void cbl_no_class(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = no_depending();
  r.flag = 0;
}

static Tree sign(LalrParser& p, tPosition pos, const ParseValue& position) {
  return make_sign(NoTree, pos, p.previous_end(), 58, static_cast<uint16_t>(position.number));
}
void cbl_sign_clause(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = sign(p, rhs[0].token.Position, rhs[2]);
}
void cbl_bare_sign(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = sign(p, rhs[0].pos, rhs[0]);
}
void cbl_sign_position(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The flag moves the code on by one: LEADING gives 86 and becomes 87, TRAILING gives 88 and
  // becomes 89.
  r.number = clause_code(rhs[0].code) + (rhs[1].flag ? 1 : 0);
  r.pos = rhs[0].token.Position;
}
void cbl_flag_on(LalrParser&, ParseValue*, ParseValue& r) { r.flag = 1; }

void cbl_occurs(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = occurs(p, rhs, nullptr, rhs[1], no_depending(), rhs[3], rhs[4]);
}
// The minimum and the word after it move the maximum from rhs[1] to rhs[3], and what follows by
// two places as well; the DEPENDING forms shift in the same way.
void cbl_occurs_range(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = occurs(p, rhs, &rhs[1], rhs[3], no_depending(), rhs[5], rhs[6]);
}
void cbl_occurs_depending(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = occurs(p, rhs, nullptr, rhs[1], rhs[5].tree, rhs[6], rhs[7]);
}
void cbl_occurs_range_depending(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = occurs(p, rhs, &rhs[1], rhs[3], rhs[7].tree, rhs[8], rhs[9]);
}
void cbl_no_keys(LalrParser&, ParseValue*, ParseValue& r) { r.tree = make_noa_de_scending(); }
// Each key phrase goes in front of the earlier ones and is put in order by occurs. The names
// inside the phrase are reversed right here, and the code is 92 for ASCENDING or 93 for
// DESCENDING.
void cbl_keys(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_a_de_scending(rhs[0].tree, clause_code(rhs[1].code), reverse_list(rhs[4].tree));
}
void cbl_first_identifier(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_identifier(make_noidentifier(), rhs[0].tree);
}
void cbl_next_identifier(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_identifier(rhs[0].tree, rhs[1].tree);
}
void cbl_indexed(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The index names are put in source order here, so occurs passes them on as they are; a second
  // reversal there would turn them round again.
  r.tree = reverse_list(rhs[2].tree);
}
void cbl_no_index(LalrParser&, ParseValue*, ParseValue& r) { r.tree = make_noidentifier(); }
void cbl_first_index(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_identifier(make_noidentifier(), index_name(rhs[0].token));
}
void cbl_next_index(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_identifier(rhs[0].tree, index_name(rhs[1].token));
}

void cbl_value(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_value_is(NoTree, rhs[0].token.Position, p.previous_end(), 65, rhs[2].tree);
}
// NULL has no literal token to take over, so a figurative literal with code 269 is made at the
// position of the word.
void cbl_value_null(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& null = rhs[2].token;
  r.tree = make_value_is(NoTree, rhs[0].token.Position, p.previous_end(), 65,
                         make_figurative_literal(null.Position, null.EndPosition, 269));
}

}  // namespace vobcbl
