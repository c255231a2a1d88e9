/*
 * Writes an operand tree as source text by walking it recursively, while ReplacementOutput counts
 * the line and column that the next character will take. The replacing pass relies on these counts
 * to relate the temporary file to the source, so its output has to go through
 * ReplacementOutput::write. Node types without a branch here produce no text.
 */
#include "source/replacement_writer.h"

#include <string>

#include "support/idents.h"
#include "support/string_memory.h"

namespace vobcbl {

void ReplacementOutput::write(std::string_view text) {
  for (char c : text) {
    // Without a file the position is still counted.
    if (out) std::fputc(c, out);
    if (c == '\n') {
      ++line;
      // The column stops at 65535 instead of wrapping round to 0.
      column = 1;
    } else if (column < 65535) {
      ++column;
    }
  }
}

namespace {

// Operands nest no deeper than the parser's stack; past this depth the
// rest of an operand is left out rather than risk the call stack.
constexpr int kMaxDepth = 10000;

// The blanks belong to the text, so callers add none. A code not listed gives an empty text, which
// leaves the operands of a binary node side by side.
const char* operator_text(uint16_t code) {
  switch (code) {
    case 254:
      return " LENGTH OF ";
    case 250:
      return " & ";
    case 244:
      return " / ";
    case 143:
      return " - ";
    case 142:
      return " + ";
    case 245:
      return " ** ";
    case 243:
      return " * ";
    default:
      return "";
  }
}

// Declared ahead because write and write_list call each other.
void write(ReplacementOutput& o, Tree t, int depth);

// The elements of an expression list, a blank between them.
void write_list(ReplacementOutput& o, Tree list, int depth) {
  bool first = true;
  // Elements are walked in a loop, so a long list adds no depth; nesting inside an element does.
  // An empty list writes nothing.
  for (Tree e = list; is_type(e, k_expression); e = list_next(e)) {
    if (!first) o.write(" ");
    write(o, static_cast<n_expression*>(e)->item, depth + 1);
    first = false;
  }
}

// True when the first subscript is the word 154, which write puts out in a branch of its own.
bool starts_with_all(Tree list) {
  auto* word = as<n_expression_word>(list, k_expression_word);
  return word && word->word == 154;
}

void write(ReplacementOutput& o, Tree t, int depth) {
  if (depth > kMaxDepth || t == NoTree) return;
  if (auto* n = as<n_name>(t, k_name)) {
    o.write(ident_text(n->spelling));
  } else if (auto* i = as<n_integer>(t, k_integer)) {
    o.write(string_text(i->spelling));
  } else if (auto* r = as<n_real>(t, k_real)) {
    o.write(string_text(r->value));
  } else if (auto* s = as<n_string>(t, k_string)) {
    o.write(string_text(s->value));
  } else if (auto* q = as<n_qualification>(t, k_qualification)) {
    o.write(ident_text(q->spelling));
    o.write(q->of_in ? " OF " : " IN ");
    write(o, q->qualifier, depth + 1);
  } else if (auto* b = as<n_binary>(t, k_binary)) {
    write(o, b->left, depth + 1);
    o.write(operator_text(b->operator_));
    write(o, b->right, depth + 1);
  } else if (auto* u = as<n_unary>(t, k_unary)) {
    o.write(operator_text(u->operator_));
    write(o, u->operand, depth + 1);
  } else if (auto* p = as<n_parentheses>(t, k_parentheses)) {
    o.write("(");
    write(o, p->inner, depth + 1);
    o.write(")");
  } else if (auto* sub = as<n_subscription>(t, k_subscription)) {
    write(o, sub->subscripted, depth + 1);
    if (starts_with_all(sub->subscripts)) {
      // The word keeps the spelling of its name node when it has one, else "ALL" is written. The
      // return leaves out further subscripts.
      auto* all = as<n_name>(static_cast<n_expression*>(sub->subscripts)->item, k_name);
      o.write("(" + std::string(all ? ident_text(all->spelling) : "ALL") + ")");
      return;
    }
    o.write("(");
    write_list(o, sub->subscripts, depth);
    o.write(")");
  } else if (auto* f = as<n_function_call>(t, k_function_call)) {
    o.write("FUNCTION ");
    o.write(ident_text(f->spelling));
    // A call without arguments gets no parentheses.
    if (is_type(f->arguments, k_expression)) {
      o.write("(");
      write_list(o, f->arguments, depth);
      o.write(")");
    }
  } else if (auto* m = as<n_ref_modification>(t, k_ref_modification)) {
    write(o, m->modified, depth + 1);
    o.write("(");
    // The bounds are a list of the start and an optional length. The colon is written in either
    // case: start 2 with length 3 gives "(2:3)", start 2 alone "(2:)".
    Tree start = m->bounds;
    if (is_type(start, k_expression)) {
      write(o, static_cast<n_expression*>(start)->item, depth + 1);
      o.write(":");
      Tree length = list_next(start);
      if (is_type(length, k_expression))
        write(o, static_cast<n_expression*>(length)->item, depth + 1);
    }
    o.write(")");
  } else if (auto* text = as<n_pseudo_text>(t, k_pseudo_text)) {
    o.write(string_text(text->text));
  } else if (is_type(t, k_expression)) {
    write_list(o, t, depth);
  }
  // noexpression and figurative literals write nothing
}

}  // namespace

void WriteReplacementText(ReplacementOutput& output, Tree operand) { write(output, operand, 0); }

}  // namespace vobcbl
