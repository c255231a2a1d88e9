// The tables of a generated LALR(1) parser as the driver reads them. A
// grammar file names terminals by the scanner's codes, its goal and trial
// sub-grammars, its rules with their actions and the decisions that settle
// its conflicts; the generator lalr_gen writes one LalrTables per grammar.
#pragma once

#include <cstdint>

namespace vobcbl {

class LalrParser;
struct ParseValue;

// A rule's action: rhs[0] is $1; result starts as a copy of $1 (or empty).
using RuleAction = void (*)(LalrParser& parser, ParseValue* rhs, ParseValue& result);
// A decision's test, asked when one look-ahead does not decide.
using DecisionTest = bool (*)(LalrParser& parser);

enum class ActKind : uint8_t {
  Error,
  Shift,       // shift, then continue in read state value
  ReadReduce,  // shift, then reduce rule value at once
  Reduce,      // reduce rule value
  Stop,        // the goal is complete
  Accept,      // trial sub-grammar value is recognised
  Decide,      // evaluate decision value
};

struct Act {
  ActKind kind = ActKind::Error;
  uint16_t value = 0;
};

struct TableEntry {
  uint16_t symbol;  // terminal code, or nonterminal number for gotos
  Act act;
};

struct DecisionEntry {
  DecisionTest test;
  bool reduce_when;  // the test result that takes `reduce`
  Act reduce;
  Act other;
  Act repair;  // taken while the parser repairs, without asking the test
};

struct RuleInfo {
  uint8_t length;
  uint16_t lhs;
  RuleAction action;  // null: the result is $1 (or empty)
};

struct LalrTables {
  const char* name;
  uint16_t terminal_count;
  uint16_t state_count;
  const uint32_t* terminal_index;      // state_count + 1 offsets into terminal_entries
  const TableEntry* terminal_entries;  // sorted by symbol within a state
  const uint32_t* goto_index;
  const TableEntry* goto_entries;
  const RuleInfo* rules;
  uint16_t rule_count;
  const uint16_t* continuation;  // per state: the terminal whose insertion ends soonest
  const DecisionEntry* decisions;
  uint16_t decision_count;
  const uint16_t* start_states;  // the goals, then the trial sub-grammars
  uint16_t start_count;
  uint16_t goal_count;
  uint16_t root_state;           // the state below every start state
  const uint16_t* start_tokens;  // the pseudo-token shifted from root_state into each start state
};

}  // namespace vobcbl
