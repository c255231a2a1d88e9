/*
 * Keeps a stack with the surroundings of the open copy members: file, include prefix, level shift
 * and COPY chain head. OpenInclude finds a member, pushes it as input and enters a level;
 * LeaveIncludeLevel, registered as the close hook, ends a running replacement if it belongs to
 * that level and then restores what was saved. All state sits in one static Levels, which
 * start_include_levels must reset before a run.
 */
#include "source/include_levels.h"

#include <string>
#include <vector>

#include "source/replacing.h"
#include "source/scanner.h"
#include "source/source_reader.h"
#include "support/copy_search.h"
#include "support/exit_hooks.h"
#include "support/idents.h"
#include "support/messages.h"

namespace vobcbl {
namespace {

struct Saved {
  tIdent file;
  char prefix;
  uint16_t shift;
  Tree chain;
};

struct Levels {
  // One entry per open member, so its size is the include level: 0 in the main source.
  std::vector<Saved> saved;
  // Per level, the COPY chain head saved when it was last entered.
  std::vector<Tree> entered_chain;
  char prefix = ' ';
  uint16_t shift = 0;
  Tree chain = NoTree;
  bool replacing = false;
  int entry_context = 0;
};

Levels& levels() {
  static Levels l;
  return l;
}

}  // namespace

void start_include_levels() {
  Levels& l = levels();
  l.saved.clear();
  l.entered_chain.clear();
  l.prefix = ' ';
  l.shift = 0;
  l.chain = NoTree;
  l.replacing = false;
  l.entry_context = 0;
  set_close_hook(&LeaveIncludeLevel);
}

void EnterIncludeLevel(tIdent file) {
  Levels& l = levels();
  // With 30 entries saved, one more level still fits; with 31 the call is fatal.
  if (l.saved.size() + 1 >= kMaxIncludeLevel) {
    // At the token that opened the member: the reader already stands at
    // the start of the member, which names no line of the loop.
    report_text("too many nested COPY's", kFatal, Attribute.Position);
    leave_module(Module::Scanner);
  }
  l.saved.push_back(Saved{current_file(), l.prefix, l.shift, l.chain});
  // Indexed by the level being entered. The vector is not shortened when a level ends, so
  // restore_chain_of_level_above can still read the entry of a level just left.
  if (l.entered_chain.size() <= l.saved.size()) l.entered_chain.resize(l.saved.size() + 1, NoTree);
  l.entered_chain[l.saved.size()] = l.chain;
  set_current_file(file);
  reset_area_a();
}

void LeaveIncludeLevel() {
  Levels& l = levels();
  // The close of the main source has nothing saved to restore.
  if (l.saved.empty()) return;
  // Both this test and EndReplacing compare the include level with that of the pass, so the entry
  // must not be popped before them.
  if (include_level() == replacing_level()) EnterEndOfMemberMode();
  EndReplacing();
  const Saved s = l.saved.back();
  l.saved.pop_back();
  set_current_file(s.file);
  l.prefix = s.prefix;
  l.shift = s.shift;
  l.chain = s.chain;
}

void SetIncludePrefix(char prefix, uint16_t shift) {
  Levels& l = levels();
  if (prefix != ' ') l.prefix = prefix;
  // Shifts add up over nested statements until the level ends; 4 and then 3 give 7.
  l.shift = static_cast<uint16_t>(l.shift + shift);
}

bool OpenInclude(tIdent name, tPosition position, Tree statement) {
  if (name == no_ident) return false;
  const auto path = rFind(ident_text(name));
  if (!path) {
    report_text("cannot access include file", kError, position, MessageInfo::of_ident(name));
    if (synthetic_request() != 0) {
      // The synthetic input gets a level of its own, so its closing has an entry to pop.
      PushSyntheticInput();
      EnterIncludeLevel(make_ident("dot"));
    }
    return false;
  }
  set_synthetic_request(0);
  PushInputFile(*path);
  const tIdent file = make_ident(*path);
  EnterIncludeLevel(file);
  if (auto* copy = as<n_s_copy>(statement, k_s_copy)) {
    copy->file = file;
    // Must follow EnterIncludeLevel, as BeginReplacing notes the current include level as the one
    // whose end closes the region.
    if (is_type(copy->replacing, k_copy_replacing)) BeginReplacing(file, copy->replacing, true);
  } else if (auto* inclure = as<n_s_inclure>(statement, k_s_inclure)) {
    inclure->file = file;
  }
  return true;
}

uint32_t include_level() { return static_cast<uint32_t>(levels().saved.size()); }
char include_prefix() { return levels().prefix; }
uint16_t level_shift() { return levels().shift; }
Tree copy_chain() { return levels().chain; }
void restore_chain_of_level_above() {
  Levels& l = levels();
  // Back at level 1 after a member at level 2 has ended, this reads entry 2, the head as it was
  // when that member was entered.
  const std::size_t above = l.saved.size() + 1;
  if (above < l.entered_chain.size()) l.chain = l.entered_chain[above];
}
void set_copy_chain(Tree head) { levels().chain = head; }
int entry_context() { return levels().entry_context; }
void set_entry_context(int context) { levels().entry_context = context; }
bool replacing_pass_active() { return levels().replacing; }
void set_replacing_pass_active(bool active) { levels().replacing = active; }

}  // namespace vobcbl
