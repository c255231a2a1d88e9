#include "zemfmt/text_helper.h"

#include <algorithm>

#include "zemutil/error_raise.h"

std::u16string_view ZemTextHelper::stripPads(std::u16string_view text, int32_t justification,
                                             char16_t pad) {
  ZEM_CHECK(justification >= LEFT && justification <= RIGHT, "zemfmt/zemrtxt");
  if (justification != LEFT) text.remove_prefix(std::min(text.find_first_not_of(pad), text.size()));
  if (justification != RIGHT) {
    const size_t last = text.find_last_not_of(pad);
    text = text.substr(0, last == std::u16string_view::npos ? 0 : last + 1);
  }
  return text;
}

void ZemTextHelper::stripPads(VobUniString& text, int32_t justification, char16_t pad) {
  const std::u16string_view whole(text.begin(), text.length());
  const std::u16string_view kept = stripPads(whole, justification, pad);
  if (kept.size() != whole.size()) text = VobUniString(kept.data(), kept.data() + kept.size());
}
