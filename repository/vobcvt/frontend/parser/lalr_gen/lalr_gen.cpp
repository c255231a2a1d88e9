// Writes the tables of a copybook grammar for the LALR driver.
//
//   lalr_gen --bison GRAMMAR OUT.y
//       the grammar's rules as a bison input (bison computes the automaton)
//   lalr_gen --tables GRAMMAR BISON.xml OUT.cpp
//       the tables, from the automaton bison reported with --xml
//
// A grammar file holds one declaration or rule a line ("#" starts a comment):
//   %tables NAME                     the LalrTables object written
//   %token NAME CODE                 a terminal and its scanner code
//   %goal SYMBOL [STOP]              a goal (starts 0, 1, ...): the parse stops
//                                    before STOP (a terminal; the end of
//                                    input when none is named)
//   %trial SYMBOL                    a trial sub-grammar (starts after the goals)
//   %expect N                        conflicts left to bison's choice (shift)
//   %decision TERMINAL LABEL TEST true|false
//       where TERMINAL conflicts between the rule LABEL and one other
//       action, TEST decides: the rule is reduced when TEST returns the
//       value given, else the other action is taken
//   lhs : symbols... [LABEL] => action
// Every other conflict must be settled by a decision.
#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTokenOffset = 1000;
constexpr int kStartTokenBase = 5000;

struct Rule {
  std::string lhs;
  std::vector<std::string> rhs;
  std::string label;
  std::string action;
};

struct Decision {
  std::string terminal, label, test;
  bool when = true;
};

struct Goal {
  std::string symbol;
  std::string stop;  // empty: the end of input
};

struct Grammar {
  std::string tables;
  std::vector<std::pair<std::string, int>> tokens;
  std::vector<Goal> goals;
  int expect = 0;
  std::vector<std::string> trials;
  std::vector<Decision> decisions;
  std::vector<Rule> rules;
};

[[noreturn]] void fail(const std::string& what) {
  std::cerr << "lalr_gen: " << what << "\n";
  std::exit(1);
}

Grammar read_grammar(const char* path) {
  std::ifstream in(path);
  if (!in) fail(std::string("cannot read ") + path);
  Grammar g;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    auto where = [&] { return std::string(path) + ":" + std::to_string(number) + ": "; };
    if (first == "%tables") {
      words >> g.tables;
    } else if (first == "%token") {
      std::string name;
      int code = -1;
      if (!(words >> name >> code) || code < 0 || code >= kTokenOffset)
        fail(where() + "bad %token");
      g.tokens.emplace_back(name, code);
    } else if (first == "%goal") {
      Goal goal;
      words >> goal.symbol >> goal.stop;
      g.goals.push_back(goal);
    } else if (first == "%expect") {
      words >> g.expect;
    } else if (first == "%trial") {
      std::string symbol;
      words >> symbol;
      g.trials.push_back(symbol);
    } else if (first == "%decision") {
      Decision d;
      std::string when;
      if (!(words >> d.terminal >> d.label >> d.test >> when)) fail(where() + "bad %decision");
      d.when = when == "true";
      g.decisions.push_back(d);
    } else {
      Rule r;
      r.lhs = first;
      std::string word;
      if (!(words >> word) || word != ":") fail(where() + "expected ':'");
      while (words >> word) {
        if (word == "=>") {
          words >> r.action;
          break;
        }
        if (word.front() == '[' && word.back() == ']')
          r.label = word.substr(1, word.size() - 2);
        else
          r.rhs.push_back(word);
      }
      g.rules.push_back(r);
    }
  }
  if (g.tables.empty() || g.goals.empty())
    fail(std::string(path) + ": %tables and %goal are needed");
  return g;
}

void write_bison(const Grammar& g, const char* out_path) {
  std::ofstream out(out_path);
  out << "%define lr.default-reduction accepting\n";
  for (const auto& [name, code] : g.tokens)
    out << "%token " << name << " " << (code == 0 ? 0 : code + kTokenOffset) << "\n";
  const std::size_t starts = g.goals.size() + g.trials.size();
  for (std::size_t i = 0; i < starts; ++i)
    out << "%token START_" << i << " " << kStartTokenBase + i << "\n";
  out << "%start goal_all_\n%%\n";
  for (std::size_t i = 0; i < g.goals.size(); ++i)
    out << (i == 0 ? "goal_all_ : " : "  | ") << "START_" << i << " " << g.goals[i].symbol << " "
        << g.goals[i].stop << "\n";
  for (std::size_t i = 0; i < g.trials.size(); ++i)
    out << "  | START_" << g.goals.size() + i << " " << g.trials[i] << "\n";
  out << "  ;\n";
  for (const Rule& r : g.rules) {
    out << r.lhs << " :";
    for (const std::string& s : r.rhs) out << " " << s;
    if (r.rhs.empty()) out << " %empty";
    out << " ;\n";
  }
}

// The automaton as bison reports it.
struct Item {
  int rule, dot;
};
struct Transition {
  bool shift;
  std::string symbol;
  int state;
};
struct Reduction {
  std::string symbol;
  int rule;  // -1: accept
  bool enabled;
};
struct State {
  std::vector<Item> items;
  std::vector<Transition> transitions;
  std::vector<Reduction> reductions;
};
struct XRule {
  std::string lhs;
  std::vector<std::string> rhs;
};

struct Report {
  std::vector<XRule> rules;
  std::map<std::string, int> terminal_code;  // name -> scanner code (or start token)
  std::vector<std::string> nonterminals;     // in symbol order
  std::vector<State> states;
  // parser state
  std::vector<std::string> path;
  std::string text;
};

const char* attr(const XML_Char** a, const char* name) {
  for (int i = 0; a[i]; i += 2)
    if (std::string(a[i]) == name) return a[i + 1];
  return "";
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** a) {
  auto& r = *static_cast<Report*>(data);
  const std::string n = name;
  r.text.clear();
  if (n == "rule") {
    const std::size_t number = std::stoul(attr(a, "number"));
    if (r.rules.size() <= number) r.rules.resize(number + 1);
  } else if (n == "terminal") {
    const int token = std::stoi(attr(a, "token-number"));
    int code = -1;
    if (token == 0)
      code = 0;
    else if (token >= kStartTokenBase)
      code = token;
    else if (token >= kTokenOffset)
      code = token - kTokenOffset;
    if (code >= 0) r.terminal_code[attr(a, "name")] = code;
  } else if (n == "nonterminal") {
    r.nonterminals.push_back(attr(a, "name"));
  } else if (n == "state") {
    const std::size_t number = std::stoul(attr(a, "number"));
    if (r.states.size() <= number) r.states.resize(number + 1);
  } else if (n == "item" && !r.states.empty()) {
    r.states.back().items.push_back({std::stoi(attr(a, "rule-number")), std::stoi(attr(a, "dot"))});
  } else if (n == "transition") {
    r.states.back().transitions.push_back(
        {std::string(attr(a, "type")) == "shift", attr(a, "symbol"), std::stoi(attr(a, "state"))});
  } else if (n == "reduction") {
    const std::string rule = attr(a, "rule");
    r.states.back().reductions.push_back({attr(a, "symbol"),
                                          rule == "accept" ? -1 : std::stoi(rule),
                                          std::string(attr(a, "enabled")) == "true"});
  }
  r.path.push_back(n);
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  auto& r = *static_cast<Report*>(data);
  const std::string n = name;
  r.path.pop_back();
  if (n == "lhs" && !r.rules.empty()) r.rules.back().lhs = r.text;
  if (n == "symbol" && r.path.size() >= 2 && r.path.back() == "rhs")
    r.rules.back().rhs.push_back(r.text);
  r.text.clear();
}

void XMLCALL on_text(void* data, const XML_Char* s, int len) {
  static_cast<Report*>(data)->text.append(s, static_cast<std::size_t>(len));
}

Report read_report(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(std::string("cannot read ") + path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  Report r;
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, &r);
  XML_SetElementHandler(p, on_start, on_end);
  XML_SetCharacterDataHandler(p, on_text);
  if (XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_OK)
    fail("bad bison report");
  XML_ParserFree(p);
  return r;
}

std::string act_text(int kind, int value) {
  static const char* const kinds[] = {"Error", "Shift",  "ReadReduce", "Reduce",
                                      "Stop",  "Accept", "Decide"};
  return "{ActKind::" + std::string(kinds[kind]) + ", " + std::to_string(value) + "}";
}
enum { kError, kShift, kReadReduce, kReduce, kStop, kAccept, kDecide };

struct Tables {
  const Grammar& g;
  const Report& r;
  std::map<std::string, int> nonterminal_number;
  std::vector<int> lr0_rule;  // per state: the rule of a state that only reduces, else -1
  std::vector<int> start_states;
  std::vector<int> start_tokens;
  std::map<int, const Rule*> rule_of;  // bison rule number -> grammar rule
  std::map<std::string, int> label_rule;
  int first_rule = 0;  // bison number of the grammar's first rule

  Tables(const Grammar& grammar, const Report& report) : g(grammar), r(report) {
    for (std::size_t i = 0; i < r.nonterminals.size(); ++i)
      nonterminal_number[r.nonterminals[i]] = static_cast<int>(i);
    first_rule = static_cast<int>(r.rules.size() - g.rules.size());
    for (std::size_t i = 0; i < g.rules.size(); ++i) {
      rule_of[first_rule + static_cast<int>(i)] = &g.rules[i];
      if (!g.rules[i].label.empty())
        label_rule[g.rules[i].label] = first_rule + static_cast<int>(i);
    }
    lr0_rule.assign(r.states.size(), -1);
    for (std::size_t s = 0; s < r.states.size(); ++s) {
      const State& st = r.states[s];
      if (st.items.size() == 1 && st.transitions.empty()) {
        const Item& it = st.items[0];
        if (it.rule > 0 && it.dot == static_cast<int>(r.rules[it.rule].rhs.size()))
          lr0_rule[s] = it.rule;
      }
    }
    for (std::size_t i = 0; i < g.goals.size() + g.trials.size(); ++i) {
      const std::string token = "START_" + std::to_string(i);
      int target = -1;
      for (const Transition& t : r.states[0].transitions)
        if (t.symbol == token) target = t.state;
      if (target < 0) fail("no start state for " + token);
      start_states.push_back(target);
      start_tokens.push_back(kStartTokenBase + static_cast<int>(i));
    }
  }

  bool is_terminal(const std::string& s) const { return r.terminal_code.count(s) > 0; }

  std::pair<int, int> target(int state, bool shift) const {
    if (lr0_rule[state] >= 0) return {shift ? kReadReduce : kReduce, lr0_rule[state]};
    return {kShift, state};
  }
};

// Shortest terminal derivations: per nonterminal its length and the rule
// that first reached it (so following those rules never loops).
struct Shortest {
  std::map<std::string, int> length;
  std::map<std::string, int> rule;
  const Report& r;
  explicit Shortest(const Report& report) : r(report) {
    for (const std::string& n : r.nonterminals) length[n] = INT_MAX;
    bool changed = true;
    while (changed) {
      changed = false;
      for (std::size_t i = 1; i < r.rules.size(); ++i) {
        const int len = of(r.rules[i].rhs, 0);
        if (len < length[r.rules[i].lhs]) {
          length[r.rules[i].lhs] = len;
          rule[r.rules[i].lhs] = static_cast<int>(i);
          changed = true;
        }
      }
    }
  }
  int of_symbol(const std::string& s) const {
    auto it = length.find(s);
    return it == length.end() ? 1 : it->second;
  }
  int of(const std::vector<std::string>& symbols, std::size_t from) const {
    long total = 0;
    for (std::size_t i = from; i < symbols.size(); ++i) {
      const int l = of_symbol(symbols[i]);
      if (l == INT_MAX) return INT_MAX;
      total += l;
    }
    return total > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(total);
  }
  // The first terminal of the shortest derivation of symbols[from...], or "".
  std::string first(const std::vector<std::string>& symbols, std::size_t from,
                    int depth = 0) const {
    if (depth > 200) return {};
    for (std::size_t i = from; i < symbols.size(); ++i) {
      const std::string& s = symbols[i];
      if (!length.count(s)) return s;
      if (length.at(s) == 0) continue;
      return first(r.rules[rule.at(s)].rhs, 0, depth + 1);
    }
    return {};
  }
};

void write_tables(const Grammar& g, const Report& r, const char* out_path) {
  Tables t(g, r);
  Shortest shortest(r);
  std::ostringstream body;
  std::vector<std::string> decisions;
  std::set<std::string> declared;
  int terminal_count = 0;
  for (const auto& [name, code] : r.terminal_code)
    if (code < kStartTokenBase) terminal_count = std::max(terminal_count, code + 1);

  std::vector<uint32_t> t_index{0}, g_index{0};
  std::vector<std::string> t_entries, g_entries;
  std::vector<int> continuation;
  int left_to_bison = 0;
  std::vector<std::string> left_notes;
  for (std::size_t s = 0; s < r.states.size(); ++s) {
    const State& st = r.states[s];
    // Terminal actions: shifts and reductions by look-ahead.
    std::map<int, std::vector<std::pair<int, int>>> by_code;  // code -> candidate acts
    std::map<int, std::pair<int, int>> enabled;
    for (const Transition& tr : st.transitions) {
      if (!tr.shift) continue;
      const int code = r.terminal_code.at(tr.symbol);
      if (code >= kStartTokenBase) continue;
      std::pair<int, int> act = t.target(tr.state, true);
      // Shifting the end of input after the goal, or a goal's stop
      // terminal, is the stop.
      for (const Item& it : r.states[tr.state].items) {
        if (it.rule == 0 && it.dot == 2) act = {kStop, 0};
        if (it.rule > 0 && it.rule < t.first_rule && r.rules[it.rule].rhs.size() == 3 &&
            it.dot == 3)
          act = {kStop, 0};
      }
      by_code[code].push_back(act);
      enabled[code] = act;
    }
    for (const Reduction& rd : st.reductions) {
      if (rd.rule < 0 || rd.symbol == "$default") continue;
      const int code = r.terminal_code.at(rd.symbol);
      by_code[code].push_back({kReduce, rd.rule});
      if (rd.enabled) enabled[code] = {kReduce, rd.rule};
    }
    for (const auto& [code, acts] : by_code) {
      std::pair<int, int> act = acts[0];
      if (acts.size() > 1) {
        const Decision* chosen = nullptr;
        std::string name;
        for (const auto& [n, c] : r.terminal_code)
          if (c == code) name = n;
        for (const Decision& d : g.decisions) {
          if (d.terminal != name || !t.label_rule.count(d.label)) continue;
          const int rule = t.label_rule.at(d.label);
          for (const auto& a : acts)
            if (a.first == kReduce && a.second == rule) chosen = &d;
        }
        if (!chosen && enabled.count(code)) {
          // Left to bison's choice, which %expect counts.
          ++left_to_bison;
          std::string rules;
          for (const auto& a : acts)
            rules += " " + std::to_string(a.first) + ":" + std::to_string(a.second);
          left_notes.push_back("state " + std::to_string(s) + " on " + name + ":" + rules);
          t_entries.push_back("{" + std::to_string(code) + ", " +
                              act_text(enabled[code].first, enabled[code].second) + "}");
          continue;
        }
        if (!chosen || acts.size() != 2) {
          std::string rules;
          for (const auto& a : acts)
            rules += " " + std::to_string(a.first) + ":" + std::to_string(a.second);
          fail("state " + std::to_string(s) + ": conflict on " + name +
               " not settled by a decision:" + rules);
        }
        const int rule = t.label_rule.at(chosen->label);
        const std::pair<int, int> reduce{kReduce, rule};
        const std::pair<int, int> other = acts[0] == reduce ? acts[1] : acts[0];
        const std::pair<int, int> repair = enabled.count(code) ? enabled[code] : other;
        declared.insert("bool " + chosen->test + "(LalrParser&);");
        decisions.push_back("{&" + chosen->test + ", " + (chosen->when ? "true" : "false") + ", " +
                            act_text(reduce.first, reduce.second) + ", " +
                            act_text(other.first, other.second) + ", " +
                            act_text(repair.first, repair.second) + "}");
        act = {kDecide, static_cast<int>(decisions.size() - 1)};
      }
      t_entries.push_back("{" + std::to_string(code) + ", " + act_text(act.first, act.second) +
                          "}");
    }
    t_index.push_back(static_cast<uint32_t>(t_entries.size()));
    // Nonterminal transitions; in a trial's start state its symbol accepts.
    std::vector<std::pair<int, std::string>> gotos;
    for (const Transition& tr : st.transitions) {
      if (tr.shift) continue;
      std::pair<int, int> act = t.target(tr.state, false);
      for (std::size_t k = 0; k < g.trials.size(); ++k) {
        const std::size_t start = g.goals.size() + k;
        if (static_cast<int>(s) == t.start_states[start] && tr.symbol == g.trials[k])
          act = {kAccept, static_cast<int>(start)};
      }
      gotos.emplace_back(t.nonterminal_number.at(tr.symbol), act_text(act.first, act.second));
    }
    std::sort(gotos.begin(), gotos.end());
    for (const auto& [n, text] : gotos)
      g_entries.push_back("{" + std::to_string(n) + ", " + text + "}");
    g_index.push_back(static_cast<uint32_t>(g_entries.size()));
    // Continuation: the item nearest to its end; the first terminal of the
    // rest's shortest derivation, or a look-ahead that completes it.
    int best_cost = INT_MAX;
    std::string best;
    for (const Item& it : st.items) {
      if (it.rule == 0) continue;
      const XRule& rule = r.rules[it.rule];
      const int cost =
          shortest.of(rule.rhs, static_cast<std::size_t>(it.dot)) + (it.dot == 0 ? 1000 : 0);
      if (cost >= best_cost) continue;
      std::string first = shortest.first(rule.rhs, static_cast<std::size_t>(it.dot));
      if (first.empty()) {
        // The item completes by reductions: take a look-ahead of them,
        // the end of input first.
        int code = INT_MAX;
        for (const Reduction& rd : st.reductions)
          if (rd.rule >= 0 && rd.symbol != "$default")
            code = std::min(code, r.terminal_code.at(rd.symbol));
        if (code == INT_MAX) continue;
        for (const auto& [n, c] : r.terminal_code)
          if (c == code) first = n;
      }
      if (first.empty() || !r.terminal_code.count(first) ||
          r.terminal_code.at(first) >= kStartTokenBase)
        continue;
      best_cost = cost;
      best = first;
    }
    continuation.push_back(best.empty() ? 0 : r.terminal_code.at(best));
  }

  if (left_to_bison != g.expect) {
    for (const std::string& note : left_notes)
      std::cerr << "lalr_gen: left to bison: " << note << "\n";
    fail(std::to_string(left_to_bison) + " conflicts left to bison, " + std::to_string(g.expect) +
         " expected");
  }
  std::ofstream out(out_path);
  out << "// Written by lalr_gen from the grammar " << g.tables << "; do not edit.\n";
  out << "#include \"parser/lalr_tables.h\"\n\nnamespace vobcbl {\n\n";
  for (const Rule& rule : g.rules)
    if (!rule.action.empty())
      declared.insert("void " + rule.action + "(LalrParser&, ParseValue*, ParseValue&);");
  for (const std::string& d : declared) out << d << "\n";
  out << "\nnamespace {\n\n";
  auto list = [&out](const char* type, const char* name, const auto& items) {
    out << "constexpr " << type << " " << name << "[] = {\n";
    for (const auto& i : items) out << "    " << i << ",\n";
    out << "};\n\n";
  };
  list("uint32_t", "kTerminalIndex", t_index);
  list("TableEntry", "kTerminalEntries",
       t_entries.empty() ? std::vector<std::string>{"{0, {}}"} : t_entries);
  list("uint32_t", "kGotoIndex", g_index);
  list("TableEntry", "kGotoEntries",
       g_entries.empty() ? std::vector<std::string>{"{0, {}}"} : g_entries);
  std::vector<std::string> rules;
  for (std::size_t i = 0; i < r.rules.size(); ++i) {
    const auto found = t.rule_of.find(static_cast<int>(i));
    const std::string action = found != t.rule_of.end() && !found->second->action.empty()
                                   ? "&" + found->second->action
                                   : "nullptr";
    rules.push_back("{" + std::to_string(r.rules[i].rhs.size()) + ", " +
                    std::to_string(i == 0 ? 0 : t.nonterminal_number.at(r.rules[i].lhs)) + ", " +
                    action + "}");
  }
  list("RuleInfo", "kRules", rules);
  list("uint16_t", "kContinuation", continuation);
  list("DecisionEntry", "kDecisions",
       decisions.empty() ? std::vector<std::string>{"{nullptr, false, {}, {}, {}}"} : decisions);
  list("uint16_t", "kStartStates", t.start_states);
  list("uint16_t", "kStartTokens", t.start_tokens);
  out << "}  // namespace\n\n";
  out << "extern const LalrTables " << g.tables << ";\n";
  out << "const LalrTables " << g.tables << " = {\"" << g.tables << "\", " << terminal_count << ", "
      << r.states.size() << ", kTerminalIndex, kTerminalEntries, kGotoIndex, kGotoEntries, kRules, "
      << r.rules.size() << ", kContinuation, kDecisions, " << decisions.size() << ", kStartStates, "
      << t.start_states.size() << ", " << g.goals.size()
      << ", 0, kStartTokens};\n\n}  // namespace vobcbl\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--bison" && argc == 4) {
    write_bison(read_grammar(argv[2]), argv[3]);
    return 0;
  }
  if (mode == "--tables" && argc == 5) {
    const Grammar g = read_grammar(argv[2]);
    write_tables(g, read_report(argv[3]), argv[4]);
    return 0;
  }
  std::cerr << "usage: lalr_gen --bison GRAMMAR OUT.y | --tables GRAMMAR BISON.xml OUT.cpp\n";
  return 2;
}
