/*
 * Converts copybook text to UTF-16 and ends the conversion through the log when any of it is lost.
 */
#include "settings/source_text.h"

#include <cstdint>

#include "settings/conversion_log.h"
#include "vobutil/text_conversion.h"

std::u16string vobCblUnicode(const std::string& text) {
  uint32_t substitutions = 0;
  std::u16string converted =
      vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), false, &substitutions);
  // Non-empty text that converts to nothing fails too, even with no substitution counted.
  if (substitutions == 0 && (converted.empty() == text.empty())) return converted;
  VobCvtLog::instance().fail(
      "Cannot convert with vobToUnicode(): the text holds bytes that are not UTF-8, the process "
      "code page (convert a copybook of another code page to UTF-8 first: iconv -f "
      "WINDOWS-1252 -t UTF-8).");
}
