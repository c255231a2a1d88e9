// The actions of the directive grammar: the statement nodes, the operands
// of REPLACING phrases and the expressions inside them. Every name made
// here carries the mark that keeps the declaration check away from it.
#include <cstdlib>
#include <string>

#include "directive/directive_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "source/include_levels.h"
#include "source/replacing.h"
#include "source/scanner.h"
#include "source/source_reader.h"
#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"
#include "tree/operand_words.h"

namespace vobcbl {
namespace {

using directive::state;

// Only identifier nodes take the mark; a node of another kind comes back unchanged, so the
// builders below can wrap their result without testing its type.
Tree marked(Tree t) {
  if (auto* i = as<n_identifier_c>(t, k_identifier_c)) i->object = object_mark();
  return t;
}

// The node takes value1 as the identifier and value2 as its spelling, so both must be set
// beforehand. dir_text_name_string, dir_integer_as_name and dir_keyword_function do that for
// tokens that are not plain names.
Tree name_of(const tScanAttribute& t) {
  return marked(make_name(t.Position, t.EndPosition, t.value1, t.value2, t.replaced));
}

// Only expression nodes are asked for a position. A node of another kind gives no_position, which
// then goes into the node being built.
tPosition pos_of(Tree t) {
  return is_type(t, k_expression_c) ? static_cast<n_expression_c*>(t)->pos : no_position;
}
tPosition end_of(Tree t) {
  return is_type(t, k_expression_c) ? static_cast<n_expression_c*>(t)->end_pos : no_position;
}

// The node starts at the selector and ends where the caller says. of_in brings two things from
// dir_in or dir_of: the code (0 for IN, 1 for OF) and the position of that word.
Tree qualification(const tScanAttribute& selector, tIdent ident, tIdent spelling,
                   const ParseValue& of_in, Tree qualifier, tPosition end) {
  return marked(make_qualification(selector.Position, end, ident, spelling, selector.replaced,
                                   selector.EndPosition, qualifier,
                                   static_cast<uint8_t>(of_in.code), of_in.pos));
}

// Puts a statement at the head of the COPY chain and opens its member.
bool chain_and_open(Tree statement, n_statement* s, const tScanAttribute& name) {
  // The old head has to be saved in the node before set_copy_chain replaces it, or the earlier
  // statements would drop off the chain.
  s->chain = copy_chain();
  set_copy_chain(statement);
  s->chained = 1;
  // OpenInclude receives the statement, so the node must be built and linked by now. The result
  // tells the caller whether to go on with work that needs the opened member.
  return OpenInclude(name.value1, name.Position, statement);
}

void finish_copy(LalrParser& p, Tree text_name, const tScanAttribute& name, uint16_t option,
                 Tree replacing, ParseValue& r) {
  // state().chain is still the statement before this one and becomes the successor of the new
  // node. The new node becomes the head only later, in dir_store_copy.
  Tree copy =
      make_s_copy(state().chain, state().start, p.previous_end(), text_name, option, replacing);
  // The result is not needed here: the statement is kept even when no member was opened, and its
  // file is then no_ident.
  chain_and_open(copy, static_cast<n_statement*>(copy), name);
  r.tree = copy;
}

// Serves dir_binary and dir_unary alike, so "+" gives 142 both as an addition and as a sign. A
// token outside the list gives 0.
uint16_t operator_code(int token) {
  switch (token) {
    case tPlus:
      return 142;
    case tMinus:
      return 143;
    case tAmpersand:
      return 250;
    case tStar:
      return 243;
    case tSlash:
      return 244;
    case tPower:
      return 245;
    default:
      return 0;
  }
}

Tree ref_modification(Tree modified, const ParseValue& ref_mod, tPosition end) {
  // A reference modifier's value: the bounds, "(" as pos and ":" as end.
  return marked(make_ref_modification(pos_of(modified), end, modified, ref_mod.tree, ref_mod.end,
                                      ref_mod.pos));
}

// A call written without parentheses passes the empty list node as arguments and no_position as
// paren; both kinds of call thus give the same node type.
Tree call(const tScanAttribute& function, const tScanAttribute& name, tPosition end, Tree arguments,
          tPosition paren) {
  return marked(make_function_call(function.Position, end, name.value1, name.Position, name.value2,
                                   name.EndPosition, name.replaced, arguments, paren));
}

}  // namespace

// Statements
void dir_store_copy(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[1].tree;
  // The head moves only now, because finish_copy needed the former head as the successor of this
  // node. last is what last_directive hands to the caller.
  state().chain = state().last = r.tree;
}
void dir_store_inclure(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[0].tree;
  state().chain = state().last = r.tree;
}
void dir_copy_begin(LalrParser&, ParseValue*, ParseValue&) {
  set_synthetic_request(entry_context());
}
void dir_copy(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  finish_copy(p, name_of(rhs[0].token), rhs[0].token, rhs[1].code, rhs[2].tree, r);
}
void dir_copy_qualified(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& first = rhs[0].token;
  Tree name = qualification(first, first.value1, first.value2, rhs[1], name_of(rhs[2].token),
                            rhs[2].token.EndPosition);
  finish_copy(p, name, first, rhs[3].code, rhs[4].tree, r);
  // The member is found by its name alone: say which file the library's
  // member turned out to be, so that a member of the same name in another
  // folder is not taken unnoticed.
  const tIdent file = static_cast<n_s_copy*>(r.tree)->file;
  // With no_ident no member was opened, so there is no file to name and the warning is left out.
  if (file != no_ident)
    report_text("library " + std::string(ident_text(rhs[2].token.value1)) +
                    " takes no part in finding the member; copied " + std::string(ident_text(file)),
                kWarning, rhs[2].token.Position);
}
void dir_text_name_string(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const std::string_view text = string_text(rhs[0].token.value1);
  // The first and last characters, the quotes, are cut off: 'A' has size 3, so substr(1, 1) gives
  // A. The size test keeps size() - 2 from wrapping round on a shorter text.
  r.token.value1 = text.size() >= 2 ? make_ident(text.substr(1, text.size() - 2)) : no_ident;
  // The spelling keeps its quotes. Only the two identifiers are set; the positions that name_of
  // reads are those already in r.
  r.token.value2 = make_ident(text);
}
// The option codes travel in r.code to finish_copy, which stores them in the statement; 0 stands
// for a COPY without an option.
void dir_option_suppress(LalrParser&, ParseValue*, ParseValue& r) { r.code = 242; }
void dir_option_dictionary(LalrParser&, ParseValue*, ParseValue& r) { r.code = 307; }
void dir_option_none(LalrParser&, ParseValue*, ParseValue& r) { r.code = 0; }
void dir_no_replacing(LalrParser&, ParseValue*, ParseValue& r) { r.tree = make_nocopy_replacing(); }
void dir_replacing(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // dir_next_phrase collects the phrases last one first, so the list is turned back into source
  // order here.
  r.tree = reverse_list(rhs[2].tree);
  // Ends the mode that dir_keyword_mode entered. Without this the scanner would still be in it
  // when it reads the text after the statement.
  LeaveCopyStatementMode();
}
void dir_keyword_mode(LalrParser&, ParseValue*, ParseValue&) { EnterCopyStatementMode(); }
void dir_first_phrase(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The phrase was built with NoTree as its successor. The closing node set here lets a walk over
  // the list end on a node type, the same one that a COPY without REPLACING carries.
  static_cast<n_copy_replacing*>(rhs[0].tree)->next = make_nocopy_replacing();
  r.tree = rhs[0].tree;
}
// Puts the new phrase in front of those already read, which costs no walk to the end but leaves
// the list reversed until dir_replacing or dir_replace turns it.
void dir_next_phrase(LalrParser&, ParseValue* rhs, ParseValue& r) {
  static_cast<n_copy_replacing*>(rhs[1].tree)->next = rhs[0].tree;
  r.tree = rhs[1].tree;
}
void dir_phrase(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The successor stays NoTree until dir_first_phrase or dir_next_phrase links the phrase. The two
  // flags tell for each operand whether it was pseudo-text, and mode 0 means neither LEADING nor
  // TRAILING.
  r.tree = make_copy_replacing(NoTree, rhs[0].tree, rhs[2].tree, rhs[0].flag, rhs[2].flag, 0);
}
void dir_phrase_mode(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The operands sit one place further right than in dir_phrase, because rhs[0] holds the mode: 86
  // from dir_code_leading or 88 from dir_code_trailing.
  r.tree =
      make_copy_replacing(NoTree, rhs[1].tree, rhs[3].tree, rhs[1].flag, rhs[3].flag, rhs[0].code);
}
void dir_code_leading(LalrParser&, ParseValue*, ParseValue& r) { r.code = 86; }
void dir_code_trailing(LalrParser&, ParseValue*, ParseValue& r) { r.code = 88; }

// REPLACE: not chained; the pass covers the rest of the source after the
// statement's period.
void dir_replace(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  Tree list = reverse_list(rhs[1].tree);
  Tree replace = make_s_replace(make_nostatement(), state().start, p.previous_end(), list);
  static_cast<n_statement*>(replace)->chained = 1;
  LeaveCopyStatementMode();
  // The pass gets the list in source order, after the statement mode has been left, and is tied to
  // the file of the token the parser stands at.
  BeginReplacing(p.current_attribute().Position.File, list, false);
  r.tree = state().last = replace;
}
void dir_replace_off(LalrParser& p, ParseValue*, ParseValue& r) {
  r.tree =
      make_s_replace(make_nostatement(), state().start, p.previous_end(), make_nocopy_replacing());
  static_cast<n_statement*>(r.tree)->chained = 1;
  state().last = r.tree;
}

// *INCLURE: the prefix character travels in code, the level shift in number.
void dir_inclure(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // For "*INCLURE M I 2 P X" the prefix is 'X' and the shift 2. Without options the prefix is the
  // blank set by dir_inclure_none.
  const char prefix = static_cast<char>(rhs[1].code);
  const uint16_t shift = static_cast<uint16_t>(rhs[1].number);
  Tree inclure = make_s_inclure(make_nostatement(), state().start, p.previous_end(),
                                name_of(rhs[0].token), prefix, shift);
  // The prefix and the shift are meant for the member just opened. If opening failed they must not
  // be set, or they would apply to the text already being read.
  if (chain_and_open(inclure, static_cast<n_statement*>(inclure), rhs[0].token))
    SetIncludePrefix(prefix, shift);
  r.tree = inclure;
}
void dir_inclure_none(LalrParser&, ParseValue*, ParseValue& r) {
  // An empty option list has no token behind it, so the whole value is reset before the blank is
  // set as the default prefix.
  r = ParseValue{};
  r.code = ' ';
}
void dir_inclure_number(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const std::string_view option = ident_text(rhs[1].token.value1);
  const std::string_view digits = string_text(rhs[2].token.value1);
  // Each option changes only its own field and leaves the other as r holds it, so "I 2 P X" keeps
  // number 2 from here when dir_inclure_name then sets the code to 'X'.
  if (!option.empty() && option[0] == 'I') r.number = static_cast<int32_t>(rhs[2].token.value2);
  // The prefix is the first digit as a character, not as a number: "P 5" gives '5'. The cast to
  // uint8_t keeps the code from turning negative where char is signed.
  if (!option.empty() && option[0] == 'P' && !digits.empty())
    r.code = static_cast<uint8_t>(digits[0]);
}
void dir_inclure_name(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const std::string_view second = ident_text(rhs[2].token.value1);
  if (!second.empty()) r.code = static_cast<uint8_t>(second[0]);
}

// Operands of REPLACING phrases; flag tells pseudo-text.
void dir_left_operand(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // A single operand is broken up into words, so that the left side of a phrase is a word list
  // whether or not it was written as pseudo-text.
  r.tree = ReplacingOperandWords(rhs[0].tree);
  compute_white_space(r.tree);
  r.flag = 0;
}
void dir_left_pseudo(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = reverse_list(rhs[1].tree);
  // The white space is computed on the list in source order, so the reversal has to come first. In
  // ==X Y== it is Y that ends up with the white space mark.
  compute_white_space(r.tree);
  r.flag = 1;
}
void dir_right_operand(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = rhs[0].tree;
  r.flag = 0;
}
void dir_right_pseudo(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // Unlike the left side, replacement pseudo-text is not split into words; it stays one string in
  // one node.
  r.tree = make_pseudo_text(rhs[1].token.Position, p.previous_end(), rhs[2].token.value1);
  r.flag = 1;
}
void dir_pseudo_mode(LalrParser&, ParseValue*, ParseValue&) { EnterPseudoTextMode(); }
void dir_paragraph_qualified(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = qualification(t, t.value1, t.value2, rhs[1], name_of(rhs[2].token), p.previous_end());
}
void dir_integer_qualified(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  // The name is made from the digits as written, not from the number, so leading zeros are kept.
  // Identifier and spelling are the same.
  const tIdent id = make_ident(string_text(t.value1));
  r.tree = qualification(t, id, id, rhs[1], name_of(rhs[2].token), p.previous_end());
}
void dir_integer_as_name(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.token.value1 = r.token.value2 = make_ident(string_text(rhs[0].token.value1));
}
void dir_first_word(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // Starts the list on its closing node. dir_next_word puts each further word in front, so the
  // list runs backwards until it is reversed.
  r.tree = make_expression_word(make_noexpression_l(), rhs[0].tree, 0);
}
void dir_next_word(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression_word(rhs[0].tree, rhs[1].tree, 0);
}

// Words and literals
void dir_name(LalrParser&, ParseValue* rhs, ParseValue& r) { r.tree = name_of(rhs[0].token); }
// A symbol is turned into a text node holding its spelling. In "BY A ( BY ==V==" the "(" becomes
// the left operand of the next phrase in this way.
void dir_symbol(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_pseudo_text(t.Position, t.EndPosition, put_string(TokenName(rhs[0].code)));
}
void dir_illegal(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_pseudo_text(t.Position, t.EndPosition, put_string(std::string(1, t.character)));
}
void dir_integer(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  // The token holds the number in value2 and the digits as written in value1; the node keeps both.
  r.tree = make_integer(t.Position, p.previous_end(), static_cast<int32_t>(t.value2), t.value1,
                        t.replaced);
}
void dir_real(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_real(t.Position, p.previous_end(), t.value1, t.value2, t.replaced);
}
void dir_string(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = make_string(t.Position, p.previous_end(), t.value1, t.value2, t.replaced);
}
void dir_special_level(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // Puts the number into value2, where dir_integer looks for it: the digits 77 give 77. The
  // string_view is copied into a std::string because atoi needs a terminating null character.
  r.token.value2 =
      static_cast<uint32_t>(std::atoi(std::string(string_text(rhs[0].token.value1)).c_str()));
}

// Identifiers
void dir_ref_modification(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = ref_modification(rhs[0].tree, rhs[1], p.previous_end());
}
void dir_subscription(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = marked(make_subscription(pos_of(rhs[0].tree), p.previous_end(), rhs[0].tree,
                                    reverse_list(rhs[2].tree), rhs[1].token.Position));
}
void dir_subscription_ref(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The subscription ends at its own ")", rhs[3]. previous_end() would not do here, since the
  // reference modifier has been read too and lies behind it.
  Tree subscription =
      marked(make_subscription(pos_of(rhs[0].tree), rhs[3].token.Position, rhs[0].tree,
                               reverse_list(rhs[2].tree), rhs[1].token.Position));
  r.tree = ref_modification(subscription, rhs[4], p.previous_end());
}
void dir_qualification(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& t = rhs[0].token;
  r.tree = qualification(t, t.value1, t.value2, rhs[1], rhs[2].tree, p.previous_end());
}
void dir_call_plain(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = call(rhs[0].token, rhs[1].token, p.previous_end(), make_noexpression_l(), no_position);
}
void dir_call_plain_ref(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  // The call itself ends with the function name; only the modification around it reaches to the
  // last token read.
  Tree c = call(rhs[0].token, rhs[1].token, rhs[1].token.EndPosition, make_noexpression_l(),
                no_position);
  r.tree = ref_modification(c, rhs[2], p.previous_end());
  static_cast<n_ref_modification*>(r.tree)->pos = rhs[0].token.Position;
}
void dir_call_arguments(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  r.tree = call(rhs[0].token, rhs[1].token, p.previous_end(), reverse_list(rhs[3].tree),
                rhs[2].token.Position);
}
void dir_call_arguments_ref(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  Tree c = call(rhs[0].token, rhs[1].token, rhs[4].token.Position, reverse_list(rhs[3].tree),
                rhs[2].token.Position);
  r.tree = ref_modification(c, rhs[5], p.previous_end());
}
void dir_keyword_function(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // LENGTH and RANDOM arrive as keywords, so the identifiers entered by init_directive_names are
  // put into the token. After that call() treats them like any other function name.
  r.token.value1 = r.token.value2 = rhs[0].code == kwLENGTH ? state().length : state().random;
}
void dir_first_expression(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression(make_noexpression_l(), rhs[0].tree);
}
void dir_next_expression(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression(rhs[0].tree, rhs[1].tree);
}
void dir_first_all(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // ALL is kept as a name node in a word entry with code 154, where dir_first_word and
  // dir_next_word store 0.
  r.tree = make_expression_word(make_noexpression_l(), name_of(rhs[0].token), 154);
}
void dir_next_all(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression_word(rhs[0].tree, name_of(rhs[1].token), 154);
}
void dir_bounds_start(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_expression(make_noexpression_l(), rhs[1].tree);
  r.pos = rhs[0].token.Position;
  r.end = rhs[2].token.Position;
}
void dir_bounds_start_length(LalrParser&, ParseValue* rhs, ParseValue& r) {
  // The length is wrapped first and the start put in front of it, so the list is already in source
  // order and must not be reversed: (1:2) gives 1, then 2.
  r.tree = make_expression(make_expression(make_noexpression_l(), rhs[3].tree), rhs[1].tree);
  r.pos = rhs[0].token.Position;
  r.end = rhs[2].token.Position;
}

// Expressions
void dir_binary(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& op = rhs[1].token;
  // "**" is two characters long, so its end differs from its start. The other operators are one
  // character, and their start serves as their end.
  const tPosition op_end = rhs[1].code == tPower ? op.EndPosition : op.Position;
  r.tree = make_binary(pos_of(rhs[0].tree), p.previous_end(), rhs[0].tree,
                       operator_code(rhs[1].code), op.Position, op_end, rhs[2].tree);
}
void dir_unary(LalrParser& p, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& op = rhs[0].token;
  r.tree = make_unary(op.Position, p.previous_end(), operator_code(rhs[0].code), op.Position,
                      op.Position, rhs[1].tree);
}
void dir_parentheses(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.tree = make_parentheses(rhs[0].token.Position, rhs[2].token.Position, rhs[1].tree);
}
void dir_length_of(LalrParser&, ParseValue* rhs, ParseValue& r) {
  const tScanAttribute& length = rhs[0].token;
  // The node ends with the operand itself, through end_of, rather than at the last token read.
  r.tree = make_unary(length.Position, end_of(rhs[2].tree), 254, length.Position,
                      length.EndPosition, rhs[2].tree);
}
void dir_in(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = 0;
  r.pos = rhs[0].token.Position;
}
void dir_of(LalrParser&, ParseValue* rhs, ParseValue& r) {
  r.code = 1;
  r.pos = rhs[0].token.Position;
}

// Decisions
bool name_qualified(LalrParser& p) { return p.TrialParse(directive::kTrialOfInName) == 0; }
bool qualifier_follows(LalrParser& p) { return p.TrialParse(directive::kTrialOfInQualifier) == 0; }
// Tells "A(1)" from "A ( BY ==V==": when BY comes after the parenthesis, the operand is A alone
// and "(" opens the next phrase.
bool by_after_paren(LalrParser& p) { return p.LookAhead(1) == kwBY; }
bool ref_mod_follows(LalrParser& p) { return p.TrialParse(directive::kTrialRefMod) == 0; }
bool noarg_function_named(LalrParser& p) {
  // The function name is on top of the parser stack. For these three names a following parenthesis
  // can only be a reference modifier: CURRENT-DATE (1:8) has no arguments. The comparison needs
  // init_directive_names to have run.
  const tIdent name = p.stack_value(0).token.value1;
  const directive::State& s = state();
  return name == s.argcount || name == s.current_date || name == s.when_compiled;
}

}  // namespace vobcbl
