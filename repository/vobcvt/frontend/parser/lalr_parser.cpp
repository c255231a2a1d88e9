#include "parser/lalr_parser.h"

#include <algorithm>
#include <new>
#include <string>

#include "support/exit_hooks.h"
#include "support/messages.h"

namespace vobcbl {
namespace {

constexpr std::size_t kSimulationLimit = 1000;  // entries of a simulated stack
constexpr int kMaxRepairSteps = 100000;
constexpr std::size_t kMaxExpectedText = 5000;

bool is_shift(Act a) { return a.kind == ActKind::Shift || a.kind == ActKind::ReadReduce; }

const TableEntry* find(const TableEntry* begin, const TableEntry* end, uint16_t symbol) {
  const TableEntry* it = std::lower_bound(
      begin, end, symbol, [](const TableEntry& e, uint16_t s) { return e.symbol < s; });
  return it != end && it->symbol == symbol ? it : nullptr;
}

[[noreturn]] void parser_out_of_memory() { leave_module(Module::Parser); }

}  // namespace

LalrParser::LalrParser(const LalrTables& tables, TokenSource source, std::size_t initial_stack)
    : tables_(tables), source_(source), initial_stack_(std::max<std::size_t>(initial_stack, 4)) {}

Act LalrParser::terminal_action(uint16_t state, int token) const {
  if (state >= tables_.state_count || token < 0 || token >= tables_.terminal_count) return {};
  const TableEntry* e = find(tables_.terminal_entries + tables_.terminal_index[state],
                             tables_.terminal_entries + tables_.terminal_index[state + 1],
                             static_cast<uint16_t>(token));
  return e ? e->act : Act{};
}

Act LalrParser::goto_action(uint16_t state, uint16_t nonterminal) const {
  if (state >= tables_.state_count) return {};
  const TableEntry* e = find(tables_.goto_entries + tables_.goto_index[state],
                             tables_.goto_entries + tables_.goto_index[state + 1], nonterminal);
  return e ? e->act : Act{};
}

Act LalrParser::repair_act(Act act) const {
  return act.kind == ActKind::Decide ? tables_.decisions[act.value].repair : act;
}

Act LalrParser::decide(Act act, bool repairing) {
  if (act.kind != ActKind::Decide) return act;
  const DecisionEntry& d = tables_.decisions[act.value];
  if (repairing) return d.repair;
  return d.test(*this) == d.reduce_when ? d.reduce : d.other;
}

void LalrParser::fetch() {
  if (next_ < buffer_.size()) {
    token_ = buffer_[next_].code;
    attr_ = buffer_[next_].attribute;
    ++next_;
  } else {
    token_ = source_.next();
    attr_ = *source_.attribute;
    if (mode_ == Mode::Trial) {
      buffer_.push_back({token_, attr_});
      next_ = buffer_.size();
    } else {
      buffer_.clear();
      next_ = 0;
    }
  }
  previous_end_ = current_end_;
  current_end_ = attr_.EndPosition;
}

int LalrParser::LookAhead(int k) {
  if (k <= 0) return token_;
  if (next_ >= buffer_.size()) {
    // The buffer starts again with the current token.
    buffer_.clear();
    buffer_.push_back({token_, attr_});
    next_ = 1;
  }
  const std::size_t want = next_ - 1 + static_cast<std::size_t>(k);
  while (buffer_.size() <= want) {
    if (buffer_.back().code == 0) return 0;
    const int code = source_.next();
    buffer_.push_back({code, *source_.attribute});
  }
  return buffer_[want].code;
}

int LalrParser::TrialParse(int trial) {
  if (trial < tables_.goal_count || trial >= tables_.start_count) return 1;
  if (next_ >= buffer_.size()) {
    buffer_.clear();
    buffer_.push_back({token_, attr_});
    next_ = 1;
  }
  const Mode mode = mode_;
  const bool actions = actions_, messages = messages_;
  const std::size_t sp = sp_, next = next_;
  const tPosition previous_end = previous_end_, current_end = current_end_;
  mode_ = Mode::Trial;
  actions_ = messages_ = false;
  ++level_;
  const int errors = run(trial);
  --level_;
  mode_ = mode;
  actions_ = actions;
  messages_ = messages;
  sp_ = sp;
  next_ = next;
  token_ = buffer_[next_ - 1].code;
  attr_ = buffer_[next_ - 1].attribute;
  *source_.attribute = attr_;
  previous_end_ = previous_end;
  current_end_ = current_end;
  return errors;
}

ParseValue LalrParser::token_value() const {
  ParseValue value;
  value.token = attr_;
  value.code = static_cast<uint16_t>(token_);
  return value;
}

void LalrParser::push(uint16_t state, const ParseValue& value) {
  if (sp_ >= states_.size()) {
    if (states_.size() >= kMaxStack) parser_out_of_memory();
    const std::size_t size = std::max(initial_stack_, states_.size() * 2);
    states_.resize(size);
    values_.resize(size);
    room_ = std::max(room_, size);
  }
  states_[sp_] = state;
  values_[sp_] = value;
  ++sp_;
}

bool LalrParser::reduce(uint16_t rule, std::size_t floor) {
  for (;;) {
    const RuleInfo& info = tables_.rules[rule];
    const std::size_t length = std::min<std::size_t>(info.length, sp_ - floor);
    ParseValue result;
    if (length > 0) result = values_[sp_ - length];
    if (actions_ && info.action) info.action(*this, &values_[sp_ - length], result);
    sp_ -= length;
    const Act next = goto_action(states_[sp_ - 1], info.lhs);
    if (next.kind == ActKind::Accept || next.kind == ActKind::Error) return false;
    push(next.kind == ActKind::Shift ? next.value : states_[sp_ - 1], result);
    if (next.kind != ActKind::Reduce) return true;
    rule = next.value;
  }
}

int LalrParser::run(int start) {
  const std::size_t floor = sp_;
  if (start < tables_.goal_count) push(tables_.root_state, ParseValue{});
  push(tables_.start_states[start], ParseValue{});
  int errors = 0;
  bool repairing = false;
  int repair_steps = 0;
  for (;;) {
    const uint16_t state = states_[sp_ - 1];
    Act act = terminal_action(state, token_);
    if (act.kind == ActKind::Error || repairing) {
      if (act.kind == ActKind::Error && !repairing) {
        if (mode_ == Mode::Trial) return errors + 1;
        ++errors;
        recover();
        repairing = true;
        continue;
      }
      // Repairing: take the token when it fits, else insert the state's
      // continuation terminal.
      if (++repair_steps > kMaxRepairSteps) return errors;
      act = repair_act(terminal_action(state, token_));
      if (act.kind == ActKind::Error) {
        const int insert = tables_.continuation[state];
        const Act c = repair_act(terminal_action(state, insert));
        if (is_shift(c)) {
          ParseValue inserted;
          *source_.attribute = attr_;
          source_.default_attribute(insert, inserted.token);
          if (messages_)
            report_message(kTokenInserted, kRepair, attr_.Position,
                           MessageInfo::of_text(name_of(insert)));
          if (c.kind == ActKind::Shift) {
            push(c.value, inserted);
          } else {
            push(state, inserted);
            if (!reduce(c.value, floor)) return errors;
          }
          continue;
        }
        if (c.kind == ActKind::Reduce) {
          if (!reduce(c.value, floor)) return errors;
          continue;
        }
        // Nothing leads on from here: drop the token.
        if (token_ == 0) return errors;
        fetch();
        continue;
      }
      if (is_shift(act)) repairing = false;
    } else {
      act = decide(act, false);
    }
    switch (act.kind) {
      case ActKind::Shift:
        push(act.value, token_value());
        fetch();
        break;
      case ActKind::ReadReduce:
        push(state, token_value());
        fetch();
        if (!reduce(act.value, floor)) return errors;
        break;
      case ActKind::Reduce:
        if (!reduce(act.value, floor)) return errors;
        break;
      case ActKind::Stop:
      case ActKind::Accept:
        return errors;
      case ActKind::Decide:
      case ActKind::Error:
        return errors + 1;  // tables without a repair default
    }
  }
}

int LalrParser::Parse(int start) {
  if (start < 0 || start >= tables_.goal_count) return 1;
  try {
    states_.assign(initial_stack_, 0);
    room_ = initial_stack_;
    values_.assign(initial_stack_, ParseValue{});
    buffer_.clear();
    buffer_.reserve(32);
    sp_ = 0;
    next_ = 0;
    mode_ = Mode::Standard;
    actions_ = messages_ = true;
    level_ = 0;
    previous_end_ = current_end_ = no_position;
    fetch();
    const int errors = run(start);
    states_.clear();
    values_.clear();
    buffer_.clear();
    return errors;
  } catch (const std::bad_alloc&) {
    parser_out_of_memory();
  }
}

std::string_view LalrParser::name_of(int code) const {
  return source_.token_name ? source_.token_name(code) : TokenName(code);
}

// Whether terminal leads to a shift or the stop from the current stack,
// reductions included, on a copy of the stack's states.
bool LalrParser::simulate_accepts(int terminal) const {
  std::vector<uint16_t> stack(
      states_.begin() +
          static_cast<std::ptrdiff_t>(sp_ > kSimulationLimit ? sp_ - kSimulationLimit : 0),
      states_.begin() + static_cast<std::ptrdiff_t>(sp_));
  for (int steps = 0; steps < kMaxRepairSteps && !stack.empty(); ++steps) {
    const Act a = repair_act(terminal_action(stack.back(), terminal));
    if (is_shift(a) || a.kind == ActKind::Stop || a.kind == ActKind::Accept) return true;
    if (a.kind != ActKind::Reduce) return false;
    uint16_t rule = a.value;
    for (;;) {
      const RuleInfo& info = tables_.rules[rule];
      if (info.length >= stack.size()) return false;
      stack.resize(stack.size() - info.length);
      const Act g = goto_action(stack.back(), info.lhs);
      if (g.kind == ActKind::Accept) return true;
      if (g.kind == ActKind::Error) return false;
      stack.push_back(g.kind == ActKind::Shift ? g.value : stack.back());
      if (g.kind != ActKind::Reduce) break;
      rule = g.value;
    }
  }
  return false;
}

std::vector<bool> LalrParser::restart_set() const {
  std::vector<bool> set(tables_.terminal_count, false);
  set[0] = true;
  std::vector<uint16_t> stack(
      states_.begin() +
          static_cast<std::ptrdiff_t>(sp_ > kSimulationLimit ? sp_ - kSimulationLimit : 0),
      states_.begin() + static_cast<std::ptrdiff_t>(sp_));
  auto reduce_copy = [&](uint16_t rule) {
    for (;;) {
      const RuleInfo& info = tables_.rules[rule];
      if (info.length >= stack.size()) return false;
      stack.resize(stack.size() - info.length);
      const Act g = goto_action(stack.back(), info.lhs);
      if (g.kind == ActKind::Accept || g.kind == ActKind::Error) return false;
      stack.push_back(g.kind == ActKind::Shift ? g.value : stack.back());
      if (g.kind != ActKind::Reduce) return true;
      rule = g.value;
    }
  };
  // A state met again on the walk adds no terminal: scan each one once, so a
  // long walk costs its steps, not its steps times the terminals.
  std::vector<bool> scanned(tables_.state_count, false);
  for (int steps = 0;
       steps < kMaxRepairSteps && !stack.empty() && stack.size() <= 4 * kSimulationLimit; ++steps) {
    const uint16_t state = stack.back();
    if (state < scanned.size() && !scanned[state]) {
      scanned[state] = true;
      for (int t = 0; t < tables_.terminal_count; ++t) {
        const Act a = repair_act(terminal_action(state, t));
        if (is_shift(a) || a.kind == ActKind::Stop) set[t] = true;
      }
    }
    const Act c = repair_act(terminal_action(state, tables_.continuation[state]));
    if (c.kind == ActKind::Shift) {
      stack.push_back(c.value);
    } else if (c.kind == ActKind::ReadReduce) {
      stack.push_back(state);
      if (!reduce_copy(c.value)) break;
    } else if (c.kind == ActKind::Reduce) {
      if (!reduce_copy(c.value)) break;
    } else {
      break;
    }
  }
  return set;
}

void LalrParser::recover() {
  if (messages_) {
    report_message(kSyntaxError, kError, attr_.Position);
    report_message(kTokenFound, kInformation, attr_.Position,
                   MessageInfo::of_text(name_of(token_)));
    std::string expected;
    for (int t = 0; t < tables_.terminal_count; ++t) {
      if (terminal_action(states_[sp_ - 1], t).kind == ActKind::Error || !simulate_accepts(t))
        continue;
      const std::string_view name = name_of(t);
      if (expected.size() + name.size() + 1 >= kMaxExpectedText) break;
      if (!expected.empty()) expected += ' ';
      expected += name;
    }
    report_message(kExpectedTokens, kInformation, attr_.Position, MessageInfo::of_text(expected));
  }
  const std::vector<bool> restart = restart_set();
  bool skipped = false;
  while (token_ != 0 && (token_ < 0 || token_ >= tables_.terminal_count || !restart[token_])) {
    fetch();
    skipped = true;
  }
  if (skipped && messages_) report_message(kRestartPoint, kInformation, attr_.Position);
}

}  // namespace vobcbl
