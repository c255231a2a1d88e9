/*
 * Cuts pad characters off the ends of a text, with one template serving both the wide and the
 * narrow views. The views returned share the caller's storage; only the VobUniString overload
 * changes its argument.
 */
#include "zemfmt/text_helper.h"

#include <algorithm>

#include "zemutil/error_raise.h"

namespace {

template <typename View>
View keptBetweenPads(View text, int32_t justification, typename View::value_type pad) {
  ZEM_CHECK(justification >= ZemTextHelper::LEFT && justification <= ZemTextHelper::RIGHT,
            "zemfmt/zemrtxt");
  // With nothing but pads the search gives npos, which the minimum caps at the text's length, so
  // the view becomes empty.
  if (justification != ZemTextHelper::LEFT)
    text.remove_prefix(std::min(text.find_first_not_of(pad), text.size()));
  if (justification != ZemTextHelper::RIGHT) {
    const size_t last = text.find_last_not_of(pad);
    text = text.substr(0, last == View::npos ? 0 : last + 1);
  }
  return text;
}

}  // namespace

std::u16string_view ZemTextHelper::stripPads(std::u16string_view text, int32_t justification,
                                             char16_t pad) {
  return keptBetweenPads(text, justification, pad);
}

std::string_view ZemTextHelper::stripPads(std::string_view text, int32_t justification, char pad) {
  return keptBetweenPads(text, justification, pad);
}

void ZemTextHelper::stripPads(VobUniString& text, int32_t justification, char16_t pad) {
  const std::u16string_view whole(text.begin(), text.length());
  const std::u16string_view kept = stripPads(whole, justification, pad);
  // The kept view points into text itself, so the new string is built from it before the
  // assignment replaces text. An uncut text is left as it is.
  if (kept.size() != whole.size()) text = VobUniString(kept.data(), kept.data() + kept.size());
}
