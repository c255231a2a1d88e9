// Pads around fixed-width record text.
#pragma once
#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemmdr_export.h"

struct ZEMMDR_EXPORT ZemTextHelper {
  // Justification of a field's text inside its width.
  enum Justification : int32_t { LEFT = 0, CENTRE = 1, RIGHT = 2 };

  // Removes the pad characters on the side the justification leaves for
  // padding: the end for left, the front for right, both for centre.
  static void stripPads(VobUniString& text, int32_t justification, char16_t pad);
};
