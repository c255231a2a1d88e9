// Actions of the main grammar for identifiers (subscripts, reference
// modifiers, function calls), arithmetic expressions and conditions, and
// the tests of its decisions. Unlike the directive grammar's operands these
// are data-name references: the name check resolves them.
#include <string>

#include "grammar/main_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "support/idents.h"
#include "support/string_memory.h"

namespace vobcbl {
namespace {

constexpr int kwAND = 21;
constexpr int kwGROUP = 119;

// Only k_expression_c nodes carry a range. Anything else gives no_position, and a node built on
// such an operand then starts there too.
tPosition pos_of(Tree t) {
  return is_type(t, k_expression_c) ? static_cast<n_expression_c*>(t)->pos : no_position;
}
tPosition end_of(Tree t) {
  return is_type(t, k_expression_c) ? static_cast<n_expression_c*>(t)->end_pos : no_position;
}

// The range runs from the left operand to the last token consumed, so this fits only rules whose
// right operand comes last. Rules with more text behind the operand must compute the end
// themselves.
Tree binary(LalrParser& p, Tree left, uint16_t code, const tScanAttribute& op, Tree right) {
  return make_binary(pos_of(left), p.previous_end(), left, code, op.Position, op.EndPosition,
                     right);
}

// The caller supplies the start because the operator may stand on either side: a prefix NOT starts
// at its own word, a sign test at its operand.
Tree unary(LalrParser& p, tPosition pos, uint16_t code, const tScanAttribute& op, Tree operand) {
  return make_unary(pos, p.previous_end(), code, op.Position, op.EndPosition, operand);
}

// A reference modifier's value: the bounds, "(" as pos and ":" as end.
Tree ref_modification(LalrParser& p, Tree modified, const ParseValue& ref_mod) {
  // The colon goes in before the parenthesis. Both are plain positions, so swapping them would
  // still compile.
  return make_ref_modification(pos_of(modified), p.previous_end(), modified, ref_mod.tree,
                               ref_mod.end, ref_mod.pos);
}

// The caller gives the end, since a reference modifier may already have been consumed behind the
// subscripts. The subscripts arrive newest first.
Tree subscription(Tree name, const ParseValue& paren, Tree subscripts, tPosition end) {
  return make_subscription(pos_of(name), end, name, reverse_list(subscripts), paren.token.Position);
}

Tree call(const tScanAttribute& function, const tScanAttribute& name, tPosition end, Tree arguments,
          tPosition paren) {
  return make_function_call(function.Position, end, name.value1, name.Position, name.value2,
                            name.EndPosition, name.replaced, arguments, paren);
}

Tree all_subscript(const tScanAttribute& all) {
  return make_noexpression(all.Position, all.EndPosition);
}

// The relation of a relational word or symbol, alone or after NOT.
uint16_t relation_code(int token) {
  // Words and symbols for the same relation share one code: 235 is equal, 249 unequal, 236
  // greater, 237 greater or equal, 238 less, 239 less or equal. A token that is no relation gives
  // 0.
  switch (token) {
    case 90:  // EQUAL
    case 91:  // EQUALS
    case tEqual:
      return 235;
    case 263:  // UNEQUAL
    case tNotEqual:
      return 249;
    case 117:  // GREATER
    case 94:   // EXCEEDS
    case tGreater:
      return 236;
    case tGreaterEqual:
      return 237;
    case 144:  // LESS
    case tLess:
      return 238;
    case tLessEqual:
      return 239;
    default:
      return 0;
  }
}

uint16_t negated_relation(uint16_t code) {
  switch (code) {
    case 235:
      return 249;
    case 236:
      return 239;
    case 237:
      return 238;
    case 238:
      return 237;
    default:
      return 236;  // NOT <=
  }
}

uint16_t sign_code(int token, std::size_t length) {
  switch (token) {
    case 194:
      return 255;  // POSITIVE
    case 163:
      return 256;  // NEGATIVE
    case 279:
      return 131;  // ZERO
    default:
      // The remaining words are told apart by length alone: five letters give 257, any other
      // length 267. The token is not checked, so only sign words may be passed in.
      return length == 5 ? 257 : 267;  // ZEROS, ZEROES
  }
}

// Relations travel in code, pos and end and not in the token; cbl_relation,
// cbl_abbreviated_relation and cbl_address_relation read them from there. The position is that of
// the first word only.
void set_relation(ParseValue& r, const ParseValue& first, uint16_t code) {
  r.code = code;
  r.pos = first.token.Position;
  r.end = first.token.EndPosition;
}

// The test after an operand (string, class or sign), with NOT or without.
Tree tested(LalrParser& p, Tree operand, const ParseValue& test, const ParseValue* negation) {
  Tree t = NoTree;
  const tScanAttribute& word = test.token;
  // The number is set by cbl_string_test, cbl_class_test or cbl_sign_test. A string folds NOT into
  // the relation (249 for 235) and returns at once. The others get a separate NOT node: A NOT
  // NUMERIC becomes 253 over 252, and A NOT POSITIVE becomes 253 over 255.
  switch (test.number) {
    case 1:  // a string: IS (NOT) equal to it
      return binary(p, operand, negation ? 249 : 235, word, test.tree);
    case 2:
      t = binary(p, operand, 252, word, test.tree);
      break;
    default:
      t = unary(p, pos_of(operand), test.code, word, operand);
      break;
  }
  // The NOT node starts at the operand, which stands before the word NOT in the source.
  return negation ? unary(p, pos_of(operand), 253, negation->token, t) : t;
}

}  // namespace

// Identifiers
void cbl_subscription(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = subscription(rhs[0].tree, rhs[1], rhs[2].tree, p.previous_end());
}
void cbl_subscription_ref(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The subscription ends at the token behind the subscripts; previous_end() would already include
  // the reference modifier.
  Tree s = subscription(rhs[0].tree, rhs[1], rhs[2].tree, rhs[3].token.Position);
  r.tree = ref_modification(p, s, rhs[4]);
}
void cbl_ref_modification(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = ref_modification(p, rhs[0].tree, rhs[1]);
}
void cbl_first_all(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The list grows at its head from an empty list, and subscription() reverses it later. ALL has
  // no value, so an empty expression holding the word's range takes its place.
  r.tree = make_expression_word(make_noexpression_l(), all_subscript(rhs[0].token), 154);
}
void cbl_next_all(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression_word(rhs[0].tree, all_subscript(rhs[1].token), 154);
}
void cbl_call_plain(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = call(rhs[0].token, rhs[1].token, p.previous_end(), make_noexpression_l(), no_position);
}
void cbl_call_plain_ref(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The call must end at the function name here, because the modifier is a node of its own around
  // it.
  Tree c = call(rhs[0].token, rhs[1].token, rhs[1].token.EndPosition, make_noexpression_l(),
                no_position);
  r.tree = ref_modification(p, c, rhs[2]);
}
void cbl_call_arguments(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = call(rhs[0].token, rhs[1].token, p.previous_end(), reverse_list(rhs[3].tree),
                rhs[2].token.Position);
}
void cbl_call_arguments_ref(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  Tree c = call(rhs[0].token, rhs[1].token, rhs[4].token.Position, reverse_list(rhs[3].tree),
                rhs[2].token.Position);
  r.tree = ref_modification(p, c, rhs[5]);
}

// 'A +1': the signed integer after an expression is the operator and an
// unsigned integer one column further.
void cbl_signed_operand(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // With "+1" at column 10, the operator covers column 10 with code 142, and the integer starts at
  // column 11 with text "1" and value 1. "-3" gives code 143 and the positive value 3, so the sign
  // is not applied twice.
  const tScanAttribute& t = rhs[1].token;
  const std::string text(string_text(t.value1));
  const int32_t value = static_cast<int32_t>(t.value2);
  tPosition at = t.Position;
  ++at.Column;
  // The empty case is tested first because substr(1) on an empty string throws.
  Tree integer = make_integer(at, t.EndPosition, value < 0 ? -value : value,
                              put_string(text.empty() ? text : text.substr(1)), t.replaced);
  r.tree = make_binary(pos_of(rhs[0].tree), p.previous_end(), rhs[0].tree,
                       rhs[1].code == tPlusInteger ? 142 : 143, t.Position, t.Position, integer);
}

// Conditions
void cbl_logical(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // Any word other than AND is taken as the second operator, 248.
  r.tree = binary(p, rhs[0].tree, rhs[1].code == kwAND ? 247 : 248, rhs[1].token, rhs[2].tree);
}
void cbl_not(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = unary(p, rhs[0].token.Position, 253, rhs[0].token, rhs[1].tree);
}
void cbl_relation(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = make_binary(pos_of(rhs[0].tree), p.previous_end(), rhs[0].tree, rhs[1].code, rhs[1].pos,
                       rhs[1].end, rhs[2].tree);
}
void cbl_abbreviated_relation(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // In "A > 1 AND < 5" the part "< 5" has no left operand, so an empty expression holds its place
  // and the range starts at the relation.
  r.tree = make_binary(rhs[0].pos, p.previous_end(), make_noexpression(no_position, no_position),
                       rhs[0].code, rhs[0].pos, rhs[0].end, rhs[1].tree);
}
void cbl_address_relation(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& a = rhs[0].token;
  // The ADDRESS OF node is built after the whole relation was read, so its end comes from its own
  // operand; unary() would stretch it over the right-hand side.
  Tree address =
      make_unary(a.Position, end_of(rhs[2].tree), 234, a.Position, a.EndPosition, rhs[2].tree);
  r.tree = make_binary(rhs[0].token.Position, p.previous_end(), address, rhs[3].code, rhs[3].pos,
                       rhs[3].end, rhs[4].tree);
}
void cbl_address_of(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = unary(p, rhs[0].token.Position, 234, rhs[0].token, rhs[2].tree);
}
void cbl_pointer_figurative(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_figurative_literal(t.Position, t.EndPosition, rhs[0].code == 225 ? 270 : 269);
}
void cbl_combined(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = binary(p, rhs[0].tree, 0, rhs[1].token, rhs[2].tree);
}
void cbl_combined_not(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // 253 is the code of the unary NOT elsewhere, but here it sits in a binary node that joins two
  // operands.
  r.tree = binary(p, rhs[0].tree, 253, rhs[1].token, rhs[3].tree);
}
void cbl_test(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = tested(p, rhs[0].tree, rhs[1], nullptr);
}
void cbl_is_test(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = tested(p, rhs[0].tree, rhs[2], nullptr);
}
void cbl_not_test(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The test is in rhs[2], and the negation's token supplies the position of the NOT.
  r.tree = tested(p, rhs[0].tree, rhs[2], &rhs[1]);
}
void cbl_string_test(LalrParser&, ParseValue*, ParseValue& r) { r.number = 1; }
// A class is no data name: the name check leaves it alone.
void cbl_class_test(LalrParser&, ParseValue*, ParseValue& r) {
  r.number = 2;
  // r.tree is read without being set here, so the action relies on r arriving with the class
  // name's value. A tree that is not a name is left unchanged.
  if (auto* name = as<n_name>(r.tree, k_name)) name->object = object_mark();
}
void cbl_sign_test(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.number = 3;
  // The code is what tested() uses as the unary operator; the word's spelling is needed only for
  // its length.
  r.code = sign_code(rhs[0].code, ident_text(rhs[0].token.value1).size());
}
// NUMERIC, ALPHABETIC and DBCS as class names: a name of the word.
void cbl_class_keyword(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_name(t.Position, t.EndPosition, t.value1, t.value2, t.replaced);
}

// The value is copied whole, so the relation's position leaves out the word before it.
void cbl_second_relation(LalrParser&, ParseValue* rhs, ParseValue& r) { r = rhs[1]; }
void cbl_relation_code(LalrParser&, ParseValue* rhs, ParseValue& r) {
  set_relation(r, rhs[0], relation_code(rhs[0].code));
}
void cbl_not_relation(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // NOT is folded into the relation, so no separate node is built: NOT GREATER turns 236 into 239.
  // The position is that of the word NOT.
  set_relation(r, rhs[0], negated_relation(relation_code(rhs[1].code)));
}
void cbl_relation_or_equal(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // Greater (236) becomes 237; any other first word is taken as less and becomes 239.
  set_relation(r, rhs[0], relation_code(rhs[0].code) == 236 ? 237 : 239);
}

// Words whose code the rule above them reads: the first or the second.
void cbl_word(LalrParser&, ParseValue* rhs, ParseValue& r) { r.code = rhs[0].code; }
void cbl_second_word(LalrParser&, ParseValue* rhs, ParseValue& r) { r.code = rhs[1].code; }

// Decisions
bool cbl_relation_follows(LalrParser& p) {
  // A trial result of 0 counts as yes, here and in cbl_ref_mod_follows.
  return p.TrialParse(grammar::kTrialRelationAfterParen) == 0;
}
bool cbl_ref_mod_follows(LalrParser& p) { return p.TrialParse(grammar::kTrialRefModifier) == 0; }
// One token of look-ahead settles this case, so no trial parse is run.
bool cbl_next_group_follows(LalrParser& p) { return p.LookAhead(1) == kwGROUP; }

}  // namespace vobcbl
