/*
 * Keeps each distinct spelling once and uses its index in texts as its number; a map leads from
 * the spelling back to that number.
 */
#include "support/idents.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "support/exit_hooks.h"

namespace vobcbl {
namespace {

// A deque never moves its elements, so the map's keys stay valid.
struct IdentTable {
  std::deque<std::string> texts;
  std::unordered_map<std::string_view, tIdent> numbers;
  IdentTable() { reset(); }
  void reset() {
    numbers.clear();
    texts.clear();
    // These two entries occupy 0 and 1, so the first new spelling gets number 2.
    texts.emplace_back();  // 0 is no identifier at all
    texts.emplace_back();  // no_ident, the empty spelling
    numbers.emplace(std::string_view(), no_ident);
  }
};

IdentTable& table() {
  static IdentTable t;
  return t;
}

constexpr std::size_t kMaxIdents = 0x7fffffff;

}  // namespace

void begin_idents() { table().reset(); }

tIdent make_ident(std::string_view text) {
  if (text.size() > kMaxIdentLength) text = text.substr(0, kMaxIdentLength);
  IdentTable& t = table();
  if (auto found = t.numbers.find(text); found != t.numbers.end()) return found->second;
  if (t.texts.size() >= kMaxIdents) memory_exhausted("Idents");
  // The map's key must view this stored copy, because the caller's text may be gone after the
  // call.
  const std::string& stored = t.texts.emplace_back(text);
  const tIdent id = static_cast<tIdent>(t.texts.size() - 1);
  t.numbers.emplace(std::string_view(stored), id);
  return id;
}

std::string_view ident_text(tIdent id) {
  const IdentTable& t = table();
  // The view points into the table and is valid only until begin_idents empties it.
  return id < t.texts.size() ? std::string_view(t.texts[id]) : std::string_view();
}

tIdent last_ident() { return static_cast<tIdent>(table().texts.size() - 1); }

}  // namespace vobcbl
