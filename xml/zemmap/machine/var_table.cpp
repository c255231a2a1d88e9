/*
 * Gives each variable name a stable index and tracks whether the local or the global of that name
 * is currently meant.
 */
#include "machine/var_table.h"

#include "zemutil/error_raise.h"

int32_t ZemMpVarTable::declare(const VobUniString& name, bool global) {
  Table& chosen = global ? globals_ : locals_;
  Table& other = global ? locals_ : globals_;
  // The size is read before the insertion, so indexes run 0, 1, 2 without gaps. A name already
  // present keeps its old index.
  auto [at, inserted] = chosen.try_emplace(name, Entry{static_cast<int32_t>(chosen.size()), true});
  at->second.visible = true;
  // The hidden entry keeps its slot, so indexes handed out earlier stay valid.
  if (auto hidden = other.find(name); hidden != other.end()) hidden->second.visible = false;
  return global ? -1 - at->second.index : at->second.index;
}

int32_t ZemMpVarTable::find(const VobUniString& name) const {
  if (auto local = locals_.find(name); local != locals_.end() && local->second.visible) {
    return local->second.index;
  }
  if (auto global = globals_.find(name); global != globals_.end() && global->second.visible) {
    return -1 - global->second.index;
  }
  return kZemMpNoVariable;
}

const VobUniString& ZemMpVarTable::globalName(int32_t index) const {
  // Undoes the encoding of declare: -1 gives 0, -3 gives 2.
  const int32_t wanted = -1 - index;
  for (const auto& [name, entry] : globals_) {
    if (entry.index == wanted) return name;
  }
  zemThrowCheck("global variable index in the table", __LINE__, __FILE__);
}

void ZemMpVarTable::clear() {
  locals_.clear();
  globals_.clear();
}
