// Pads around fixed-width record text.
#pragma once
#include <cstdint>
#include <string_view>

#include "vobcore/holder.h"
#include "vobmf/syntax_object.h"
#include "vobutil/uni_string.h"
#include "zemmdr_export.h"

class ZemNls;

struct ZEMMDR_EXPORT ZemTextHelper {
  // Justification of a field's text inside its width.
  enum Justification : int32_t { LEFT = 0, CENTRE = 1, RIGHT = 2 };

  // Removes the pad characters on the side the justification leaves for
  // padding: the end for left, the front for right, both for centre.
  static void stripPads(VobUniString& text, int32_t justification, char16_t pad);
  // The part of the text that stripping leaves.
  static std::u16string_view stripPads(std::u16string_view text, int32_t justification,
                                       char16_t pad);
  // The same over the bytes of a single-byte code page.
  static std::string_view stripPads(std::string_view text, int32_t justification, char pad);
  // Pads a text shorter than the width: at the end for left, in front for
  // right, half (rounded down) in front and the rest behind for centre.
  static void justifyText(VobUniString& text, uint32_t width, int32_t justification, char16_t pad);
  // How many of the `missing` pads go in front of the text.
  static uint32_t padsBefore(uint32_t missing, int32_t justification);
  // The one character of a pad syntax object: a character (or an escape
  // of one) or two hex digits of a byte value.
  static char16_t getPadChar(const VobTypeHolder<VobSyntaxObject>& pad);
  // The pad as the record's code page has it: a pad given as a byte is
  // that byte in the record, so its character is the one the page reads
  // from it (the byte's own value where the page has none).
  static char16_t getPadChar(const VobTypeHolder<VobSyntaxObject>& pad, const ZemNls& nls);
  // The pad is given as a byte, not a character.
  static bool isBytePad(const VobTypeHolder<VobSyntaxObject>& pad);
};
