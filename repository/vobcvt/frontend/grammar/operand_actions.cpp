// Actions of the main grammar: literals, figurative constants, names and
// the values of VALUE clauses and of level-88 and level-78 entries.
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "support/idents.h"

namespace vobcbl {
namespace {

// The cast is valid only for expression nodes, hence the type test first. An operand of another
// kind yields no_position, and a binary node built on it then has no start.
tPosition start_of(Tree t) {
  return is_type(t, k_expression_c) ? static_cast<n_expression_c*>(t)->pos : no_position;
}

Tree name_node(const tScanAttribute& t) {
  return make_name(t.Position, t.EndPosition, t.value1, t.value2, t.replaced);
}

// Singular and plural spellings share a token; the length tells them apart.
uint16_t figurative_code(int token, std::size_t length) {
  switch (token) {
    // SPACE has five letters and gives 259; any other length under this token gives 260. The other
    // pairs work the same way.
    case 233:
      return length == 5 ? 259 : 260;  // SPACE, SPACES
    case 122:
      return length == 10 ? 261 : 262;  // HIGH-VALUE, HIGH-VALUES
    case 152:
      return length == 9 ? 263 : 264;  // LOW-VALUE, LOW-VALUES
    case 200:
      return length == 5 ? 265 : 266;  // QUOTE, QUOTES
    case 279:
      return 131;  // ZERO
    case 281:
      return length == 5 ? 257 : 267;  // ZEROS, ZEROES
    case 164:
      return 214;  // NEXT
    default:
      return 0;
  }
}

// Returns 0 for a terminal it does not list, and cbl_operator passes that 0 on without a message.
uint16_t operator_code(int token) {
  switch (token) {
    case tPlus:
      return 142;
    case tMinus:
      return 143;
    case tStar:
      return 243;
    case tSlash:
      return 244;
    case 21:
      return 247;  // AND
    case 180:
      return 248;  // OR
    default:
      return 0;
  }
}

// The keyword serves twice: its start is the start of the whole node, and its extent is that of
// the operator.
Tree unary(LalrParser& p, const tScanAttribute& keyword, uint16_t code, Tree operand) {
  return make_unary(keyword.Position, p.previous_end(), code, keyword.Position, keyword.EndPosition,
                    operand);
}

// The node starts at the left operand, not at the operator, so left must carry a position of its
// own.
Tree binary(LalrParser& p, Tree left, uint16_t code, tPosition op, tPosition op_end, Tree right) {
  return make_binary(start_of(left), p.previous_end(), left, code, op, op_end, right);
}

}  // namespace

void cbl_name(LalrParser&, ParseValue* rhs, ParseValue& r) { r.tree = name_node(rhs[0].token); }
void cbl_qualification(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  // The qualifier is a finished tree, so A IN B OF C nests to the right: A holds the qualification
  // B OF C, which in turn holds C.
  r.tree =
      make_qualification(t.Position, p.previous_end(), t.value1, t.value2, t.replaced,
                         t.EndPosition, rhs[2].tree, static_cast<uint8_t>(rhs[1].code), rhs[1].pos);
}

void cbl_figurative(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  // The length is taken from the identifier text of the word, since the token code alone cannot
  // tell SPACE from SPACES.
  r.tree = make_figurative_literal(t.Position, t.EndPosition,
                                   figurative_code(rhs[0].code, ident_text(t.value1).size()));
}
void cbl_all(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = unary(p, rhs[0].token, 154, rhs[1].tree);
}
// Gives the same operator 154 as cbl_all, but the operand is still a bare token here and must be
// made a name node first.
void cbl_all_name(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = unary(p, rhs[0].token, 154, name_node(rhs[1].token));
}
void cbl_concatenation(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The operator has one position only, used as both its start and its end.
  const tPosition amp = rhs[1].token.Position;
  r.tree = binary(p, rhs[0].tree, 250, amp, amp, rhs[2].tree);
}

void cbl_through(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& thru = rhs[1].token;
  r.tree = binary(p, rhs[0].tree, 251, thru.Position, thru.EndPosition, rhs[2].tree);
}
// EXTERNAL name and REFERENCE name as VALUE operands.
void cbl_keyword_operand(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // Code 96 selects 6; whatever else the rule lets through is taken as REFERENCE.
  r.tree = unary(p, rhs[0].token, rhs[0].code == 96 ? 6 : 326, rhs[1].tree);
}
void cbl_false_value(LalrParser&, ParseValue* rhs, ParseValue& r) { r.tree = rhs[4].tree; }
// An absent value becomes a noexpression node rather than NoTree, so the parent holds a node in
// both cases.
void cbl_no_false_value(LalrParser&, ParseValue*, ParseValue& r) {
  r.tree = make_noexpression(no_position, no_position);
}

// START OF name and LENGTH OF name as level-78 operands.
void cbl_keyword_name(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The name is at rhs[2] because OF takes rhs[1]; OF leaves no trace in the tree.
  r.tree = unary(p, rhs[0].token, rhs[0].code == 236 ? 258 : 254, name_node(rhs[2].token));
}
// Builds no node. Code and extent travel in r until cbl_constant_binary reads them from its
// rhs[1].
void cbl_operator(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = operator_code(rhs[0].code);
  r.pos = rhs[0].token.Position;
  r.end = rhs[0].token.EndPosition;
}
void cbl_constant_binary(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = binary(p, rhs[0].tree, rhs[1].code, rhs[1].pos, rhs[1].end, rhs[2].tree);
}

}  // namespace vobcbl
