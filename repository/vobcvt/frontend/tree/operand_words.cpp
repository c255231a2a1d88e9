/*
 * Flattens an operand tree into a list of words with a stack of its own in place of recursion.
 * ReplacingOperandWords pops one step at a time and either appends it as a word or pushes its
 * parts, rightmost first, so that the leftmost part comes off next. compute_white_space takes the
 * finished list and compares the positions the words carry, so the words inserted here need
 * positions too. StartTrafo has to run before the first operand is expanded.
 */
#include "tree/operand_words.h"

#include <vector>

#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"

namespace vobcbl {
namespace {

// All 0 until StartTrafo fills them.
struct Texts {
  tIdent function, in, length, of;
};

Texts& texts() {
  static Texts t;
  return t;
}

// End positions are inclusive, so callers shift by the length less one: FUNCTION from column 8
// ends in 8 + 7 = 15.
tPosition shifted(tPosition p, int columns) {
  p.Column = static_cast<uint16_t>(p.Column + columns);
  return p;
}

// One step of the walk: a node to expand, or a word ready to append.
struct Step {
  Tree node;
  // True for words made here, which are appended as they are; false for nodes of the operand,
  // whose kind decides.
  bool ready;
};

Tree symbol_word(tPosition pos, tPosition end, const char* text) {
  return make_pseudo_text(pos, end, put_string(text));
}

Tree name_word(tPosition pos, tPosition end, tIdent ident) {
  return make_name(pos, end, ident, ident, 0);
}

// For a code without a text the result is null, and push_operator then adds no word.
const char* operator_text(uint16_t code) {
  switch (code) {
    case 250:
      return "&";
    case 244:
      return "/";
    case 143:
      return "-";
    case 142:
      return "+";
    case 245:
      return "**";
    case 243:
      return "*";
    default:
      return nullptr;
  }
}

// Pushes the operator's words for a binary or unary node (last first).
void push_operator(std::vector<Step>& work, uint16_t code, tPosition pos, tPosition end) {
  // This operator has two words, placed as if one blank parted them: from column 10, LENGTH takes
  // 10 to 15 and OF 17 to 18. OF is pushed first so that LENGTH is popped first.
  if (code == 254) {
    work.push_back({name_word(shifted(pos, 7), shifted(pos, 8), texts().of), true});
    work.push_back({name_word(pos, shifted(pos, 5), texts().length), true});
  } else if (const char* text = operator_text(code)) {
    work.push_back({symbol_word(pos, end, text), true});
  }
}

// Pushes the elements of an expression list, last first.
void push_list(std::vector<Step>& work, Tree list) {
  // The elements are gathered first because the list is linked forward and the stack needs its
  // last element at the bottom.
  std::vector<Tree> items;
  for (Tree e = list; is_type(e, k_expression); e = list_next(e))
    items.push_back(static_cast<n_expression*>(e)->item);
  for (auto it = items.rbegin(); it != items.rend(); ++it) work.push_back({*it, false});
}

}  // namespace

// The numbers belong to the current identifier table, so this must run again after the table is
// started anew.
void StartTrafo() {
  Texts& t = texts();
  t.function = make_ident("FUNCTION");
  t.in = make_ident("IN");
  t.length = make_ident("LENGTH");
  t.of = make_ident("OF");
}

Tree ReplacingOperandWords(Tree operand) {
  Tree words = make_noexpression_l();
  std::vector<Step> work{{operand, false}};
  while (!work.empty()) {
    const Step step = work.back();
    work.pop_back();
    Tree n = step.node;
    if (step.ready || is_type(n, k_name) || is_type(n, k_literal) || is_type(n, k_pseudo_text)) {
      // Figurative literals give no word, so an operand made of one alone yields an empty list.
      if (is_type(n, k_figurative_literal)) continue;
      words = make_expression_word(words, n, 0);
      continue;
    }
    if (is_type(n, k_expression)) {
      push_list(work, n);
    } else if (auto* q = as<n_qualification>(n, k_qualification)) {
      // The qualifier may be a qualification itself and is expanded in its turn: A OF B OF C comes
      // out as A, OF, B, OF, C.
      work.push_back({q->qualifier, false});
      work.push_back(
          {name_word(q->of_in_pos, shifted(q->of_in_pos, 1), q->of_in ? texts().of : texts().in),
           true});
      // The new name ends at name_end, not at the end of the whole qualification; otherwise the
      // distance to OF would be measured from the wrong column.
      work.push_back({make_name(q->pos, q->name_end, q->ident, q->spelling, q->replaced), true});
    } else if (auto* b = as<n_binary>(n, k_binary)) {
      work.push_back({b->right, false});
      push_operator(work, b->operator_, b->operator_pos, b->operator_end);
      work.push_back({b->left, false});
    } else if (auto* u = as<n_unary>(n, k_unary)) {
      work.push_back({u->operand, false});
      push_operator(work, u->operator_, u->operator_pos, u->operator_end);
    } else if (auto* p = as<n_parentheses>(n, k_parentheses)) {
      work.push_back({symbol_word(p->pos, p->end_pos, ")"), true});
      work.push_back({p->inner, false});
      work.push_back({symbol_word(p->pos, p->end_pos, "("), true});
    } else if (auto* s = as<n_subscription>(n, k_subscription)) {
      work.push_back({symbol_word(s->end_pos, s->end_pos, ")"), true});
      push_list(work, s->subscripts);
      work.push_back({symbol_word(s->paren_pos, s->paren_pos, "("), true});
      work.push_back({s->subscripted, false});
    } else if (auto* f = as<n_function_call>(n, k_function_call)) {
      // Without arguments the parentheses are left out too, and the call gives just FUNCTION and
      // the name.
      if (is_type(f->arguments, k_expression)) {
        work.push_back({symbol_word(f->end_pos, f->end_pos, ")"), true});
        push_list(work, f->arguments);
        work.push_back({symbol_word(f->paren_pos, f->paren_pos, "("), true});
      }
      work.push_back(
          {make_name(f->name_pos, f->name_end, f->ident, f->spelling, f->replaced), true});
      work.push_back({name_word(f->pos, shifted(f->pos, 7), texts().function), true});
    } else if (auto* r = as<n_ref_modification>(n, k_ref_modification)) {
      std::vector<Tree> bounds;
      for (Tree e = r->bounds; is_type(e, k_expression); e = list_next(e))
        bounds.push_back(static_cast<n_expression*>(e)->item);
      work.push_back({symbol_word(r->end_pos, r->end_pos, ")"), true});
      // The second bound is optional: A(2:) gives A ( 2 : ).
      if (bounds.size() > 1) work.push_back({bounds[1], false});
      work.push_back({symbol_word(r->colon_pos, r->colon_pos, ":"), true});
      if (!bounds.empty()) work.push_back({bounds[0], false});
      work.push_back({symbol_word(r->paren_pos, r->paren_pos, "("), true});
      work.push_back({r->modified, false});
    }
    // noexpression and anything else give no word
  }
  // Each word was put in front of the list, so up to here it runs from last to first.
  return reverse_list(words);
}

// The marks are set but not cleared, so words should arrive with 0 as ReplacingOperandWords makes
// them. The first word has none before it and stays unmarked.
void compute_white_space(Tree words) {
  const n_expression_c* before = nullptr;
  for (Tree e = words; is_type(e, k_expression); e = list_next(e)) {
    auto* word = as<n_expression_word>(e, k_expression_word);
    auto* item = static_cast<n_expression*>(e)->item;
    auto* node = is_type(item, k_expression_c) || is_type(item, k_pseudo_text)
                     ? static_cast<n_expression_c*>(item)
                     : nullptr;
    if (!word || !node) {
      report_text("internal error in compute_white_space", kError, node ? node->pos : no_position);
      // The next word then has nothing to be compared with and stays unmarked.
      before = nullptr;
      continue;
    }
    if (before) {
      // A word ending in column 12 is followed directly by one starting in 13; a start in 14, on
      // another line or in another file counts as white space.
      const bool adjacent = node->pos.File == before->end_pos.File &&
                            node->pos.Line == before->end_pos.Line &&
                            node->pos.Column == before->end_pos.Column + 1;
      if (!adjacent) word->word = kWhiteSpaceMark;
    }
    before = node;
  }
}

}  // namespace vobcbl
