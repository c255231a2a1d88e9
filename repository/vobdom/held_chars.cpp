/*
 * A trial conversion without substitutions proves a character can be held; UTF-8 and UTF-16
 * targets skip both trial and map.
 */
#include "held_chars.h"

#include "vobutil/code_page.h"

namespace {
bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace

// Only a reference is kept, so the converter must outlive this object.
VobHeldChars::VobHeldChars(const VobNls& target)
    : m_target(target), m_holdsAll(target.isUtf8() || target.isUtf16()) {}

size_t VobHeldChars::units(std::u16string_view text, size_t i) {
  return isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
}

bool VobHeldChars::holds(std::u16string_view text, size_t i) {
  if (m_holdsAll) return true;
  const size_t count = units(text, i);
  // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, above any single unit's key.
  const char32_t key =
      count == 2 ? 0x10000 + ((text[i] - 0xD800u) << 10) + (text[i + 1] - 0xDC00u) : text[i];
  auto [place, added] = m_held.try_emplace(key, false);
  if (added)
    place->second =
        m_target.fromUnicode(text.data() + i, static_cast<int32_t>(count)).substitutions() == 0;
  return place->second;
}
