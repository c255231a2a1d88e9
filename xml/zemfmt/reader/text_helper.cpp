#include "zemfmt/text_helper.h"

#include "zemutil/error_raise.h"

void ZemTextHelper::stripPads(VobUniString& text, int32_t justification, char16_t pad) {
  ZEM_CHECK(justification >= LEFT && justification <= RIGHT, "zemfmt/zemrtxt");
  const char16_t* begin = text.begin();
  const char16_t* end = text.end();
  if (justification != LEFT)
    while (begin != end && *begin == pad) ++begin;
  if (justification != RIGHT)
    while (end != begin && end[-1] == pad) --end;
  if (begin != text.begin() || end != text.end()) text = VobUniString(begin, end);
}
