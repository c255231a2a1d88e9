// The texts of a library's declaration records (names, descriptions) as
// the loader and the repository definition read them.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/text_conversion.h"

// What ZemUserFuncLib::validateName returns for a valid name.
inline constexpr uint32_t kZemUfValidName = 0x7FFFFFFFu;

// The record's text as UTF-16; null reads as empty.
inline std::u16string zemUfWide(const char* text) {
  return text != nullptr
             ? vobToUnicode(text, static_cast<uint32_t>(std::char_traits<char>::length(text)),
                            false)
             : std::u16string();
}

inline bool zemUfIsEmpty(const char* text) { return text == nullptr || *text == '\0'; }
