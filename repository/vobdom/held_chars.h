// Which characters an encoding can hold, asked of its converter once per
// character and remembered.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

class VobNls;

class VobHeldChars {
 public:
  explicit VobHeldChars(const VobNls& target);
  // For the character that starts at text[i]; a lone surrogate is held by
  // no encoding but UTF-8 and UTF-16.
  bool holds(std::u16string_view text, size_t i);
  // The target holds every character (UTF-8, UTF-16).
  bool holdsAll() const { return m_holdsAll; }
  // Units of the character that starts at text[i] (2 for a surrogate pair).
  static size_t units(std::u16string_view text, size_t i);

 private:
  const VobNls& m_target;
  bool m_holdsAll;
  std::unordered_map<char32_t, bool> m_held;
};
