/*
 * Runs the LALR parser over one COPY, INCLURE or REPLACE statement and keeps what it yields in a
 * single static State. The grammar actions write the statement nodes into that State while the
 * parser runs, and the small accessors hand them to the callers. Since the State is shared, one
 * statement is parsed at a time.
 */
#include "directive/directive_parser.h"

#include "directive/directive_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "support/idents.h"

namespace vobcbl {

extern const LalrTables directive_tables;

namespace directive {

State& state() {
  static State s;
  return s;
}

}  // namespace directive

void init_directive_names() {
  directive::State& s = directive::state();
  s.argcount = make_ident("ARGCOUNT");
  s.current_date = make_ident("CURRENT-DATE");
  s.when_compiled = make_ident("WHEN-COMPILED");
  s.length = make_ident("LENGTH");
  s.random = make_ident("RANDOM");
}

int parse_directive(int token) {
  directive::State& s = directive::state();
  const int goal = token == kwCOPY ? 0 : token == tInclure ? 1 : token == kwREPLACE ? 2 : -1;
  if (goal < 0) return s.give_back;
  // Must be taken before the parser reads on, while Attribute still describes the statement's
  // first token.
  s.start = Attribute.Position;
  // Cleared so that a failed parse does not show the statement before it; chain is kept across
  // calls.
  s.last = NoTree;
  LalrParser parser(directive_tables, TokenSource{}, 100);
  parser.Parse(goal);
  s.give_back = parser.current_token();
  return s.give_back;
}

Tree last_directive() { return directive::state().last; }
Tree directive_chain() { return directive::state().chain; }
void set_directive_chain(Tree chain) { directive::state().chain = chain; }

}  // namespace vobcbl
