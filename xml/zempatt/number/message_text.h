// Number texts quoted in messages, as UTF-8 that any text can become
// (embedded zeros and lone surrogates included).
#pragma once
#include <string>
#include <string_view>

#include "vobutil/text_conversion.h"

inline std::string zemMessageText(std::u16string_view text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}
