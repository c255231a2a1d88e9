// The variables of one compiled program: locals and globals by name, each
// with its index and whether the name currently refers to it.
#pragma once
#include <cstdint>
#include <map>

#include "vobutil/uni_string.h"

// The index of a name that is no variable; never reaches an operation.
inline constexpr int32_t kZemMpNoVariable = 0x7FFFFFFF;

class ZemMpVarTable {
 public:
  // The name's index in the chosen table (added when new) as an operation
  // index: local i, or -1 - g for global g. The other table's entry of the
  // name stops being visible.
  int32_t declare(const VobUniString& name, bool global);
  // The visible local, else the visible global, else kZemMpNoVariable.
  int32_t find(const VobUniString& name) const;
  // The name of the global whose operation index is `index` (negative);
  // an index without an entry is an internal check failure.
  const VobUniString& globalName(int32_t index) const;
  int32_t localCount() const { return static_cast<int32_t>(locals_.size()); }
  int32_t globalCount() const { return static_cast<int32_t>(globals_.size()); }
  void clear();

 private:
  struct Entry {
    int32_t index;
    bool visible;
  };
  struct Less {
    bool operator()(const VobUniString& a, const VobUniString& b) const { return a.compare(b) < 0; }
  };
  using Table = std::map<VobUniString, Entry, Less>;

  Table locals_;
  Table globals_;
};
