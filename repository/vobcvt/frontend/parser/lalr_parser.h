// The table-driven LALR(1) parser of the copybook grammars: one automaton
// over generated tables, with decisions (trial parses of sub-grammars, a
// look at later tokens) where one token of look-ahead does not decide, and
// error recovery that reports, skips to a restart point and repairs by
// inserting tokens, so that a parse always completes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "names/terminals.h"
#include "parser/lalr_tables.h"
#include "source/scanner.h"
#include "tree/tree_nodes.h"

namespace vobcbl {

// The semantic attribute of a stack entry: a terminal's token attribute,
// or what a rule's action left.
struct ParseValue {
  tScanAttribute token;  // with code, the terminal's code, for a terminal
  Tree tree = NoTree;
  Tree tree2 = NoTree;
  tPosition pos;
  tPosition end;
  int32_t number = 0;
  uint16_t code = 0;
  uint8_t flag = 0;
};

// Where the parser takes its tokens from; the scanner by default.
struct TokenSource {
  int (*next)() = &NextToken;
  tScanAttribute* attribute = &Attribute;
  void (*default_attribute)(int code, tScanAttribute& attribute) = &DefaultAttribute;
  std::string_view (*token_name)(int code) = &TokenName;
};

class LalrParser {
 public:
  LalrParser(const LalrTables& tables, TokenSource source, std::size_t initial_stack = 200);
  LalrParser(const LalrParser&) = delete;
  LalrParser& operator=(const LalrParser&) = delete;

  // Parses from a goal (0 on) up to its stop terminal, which stays the
  // current token; returns the number of syntax errors, 0 when the input
  // was accepted as it stands.
  int Parse(int start = 0);

  // For decisions: the code of the k-th token after the current one (0: the
  // current one) without consuming any; 0 past the end of input.
  int LookAhead(int k);
  // For decisions: the error count of a trial parse of sub-grammar `trial`
  // (numbered after the goals) over the coming tokens, which are read again afterwards; 0:
  // recognised.
  int TrialParse(int trial);

  int current_token() const { return token_; }
  // The value k entries below the top of the stack (0: the top).
  const ParseValue& stack_value(std::size_t k = 0) const { return values_[sp_ - 1 - k]; }
  const tScanAttribute& current_attribute() const { return attr_; }
  // End of the token before the current one: the end of what was just reduced.
  tPosition previous_end() const { return previous_end_; }
  bool actions_on() const { return actions_; }
  bool messages_on() const { return messages_; }
  int parse_level() const { return level_; }
  // Room the stacks had at their largest in the last parse (they start at
  // the initial size and double when full).
  std::size_t stack_room() const { return room_; }

  // The grammar's own state, for its actions.
  void* user = nullptr;

  // Deepest stack the parser takes; deeper input is a fatal parser error.
  static constexpr std::size_t kMaxStack = 1u << 20;

 private:
  enum class Mode { Standard, Trial };
  struct Buffered {
    int code;
    tScanAttribute attribute;
  };

  Act terminal_action(uint16_t state, int token) const;
  Act goto_action(uint16_t state, uint16_t nonterminal) const;
  Act decide(Act act, bool repairing);
  Act repair_act(Act act) const;
  void fetch();
  void push(uint16_t state, const ParseValue& value);
  ParseValue token_value() const;
  int run(int start);
  // Reduces rule and follows the goto (and further reductions without
  // look-ahead); returns false when a trial sub-grammar was recognised.
  bool reduce(uint16_t rule, std::size_t floor);
  void recover();
  bool simulate_accepts(int terminal) const;
  std::vector<bool> restart_set() const;
  std::string_view name_of(int code) const;

  const LalrTables& tables_;
  TokenSource source_;
  std::size_t initial_stack_;
  std::vector<uint16_t> states_;
  std::vector<ParseValue> values_;
  std::size_t sp_ = 0;  // entries in use
  std::size_t room_ = 0;
  std::vector<Buffered> buffer_;
  std::size_t next_ = 0;  // next buffered token to fetch
  Mode mode_ = Mode::Standard;
  bool actions_ = true;
  bool messages_ = true;
  int level_ = 0;
  int token_ = 0;
  tScanAttribute attr_;
  tPosition previous_end_;
  tPosition current_end_;
};

}  // namespace vobcbl
