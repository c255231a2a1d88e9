#include "grammar/main_parser.h"

#include "directive/directive_parser.h"
#include "grammar/main_state.h"
#include "names/terminals.h"
#include "parser/lalr_parser.h"
#include "source/scanner.h"
#include "support/exit_hooks.h"
#include "support/idents.h"
#include "support/messages.h"

namespace vobcbl {

extern const LalrTables main_tables;

namespace grammar {

State& state() {
  static State s;
  return s;
}

}  // namespace grammar

namespace {

// The token after a directing statement, held back while its keyword is
// handed to the parser.
struct HeldToken {
  int code = -1;
  tScanAttribute attribute;
};

HeldToken& held() {
  static HeldToken h;
  return h;
}

// Tokens for the main parser: a COPY, INCLURE or REPLACE statement is parsed
// by the directive grammar at once (so its member is open before the next
// token is read); the parser gets the keyword, whose attribute carries the
// statement node in `lines`, and then the token the statement stopped at.
int next_main_token() {
  HeldToken& h = held();
  if (h.code >= 0) {
    const int code = h.code;
    Attribute = h.attribute;
    h.code = -1;
    return code;
  }
  const int code = NextToken();
  if (code != kwCOPY && code != tInclure && code != kwREPLACE) return code;
  tScanAttribute keyword = Attribute;
  h.code = parse_directive(code);
  h.attribute = Attribute;
  keyword.lines = last_directive();
  Attribute = keyword;
  return code;
}

}  // namespace

void BeginParser() {
  grammar::State& s = grammar::state();
  s = grammar::State{};
  s.filler = make_ident("FILLER");
  set_pending_comments(make_notext());
  held() = HeldToken{};
}

int Parse(int start_symbol) {
  if (start_symbol != 2) {
    report_text("routine failed", kFatal, no_position, MessageInfo::of_text("Parser.Parse"));
    leave_module(Module::Parser);
  }
  BeginParser();
  TokenSource source;
  source.next = &next_main_token;
  LalrParser parser(main_tables, source);
  return parser.Parse(0);
}

Tree tree_root() { return grammar::state().root; }

}  // namespace vobcbl
