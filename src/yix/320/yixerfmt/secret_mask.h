// Inserts of event texts may carry configuration values; a value given
// under a secret's name ("Password=...", "pwd: ...") never reaches a log.
#pragma once

#include <string>
#include <string_view>

namespace yixerf {

inline constexpr std::string_view kMaskedValue = "********";

// text with the value after each secret's name and "=" or ":" replaced by
// kMaskedValue; a value runs to a blank, ';', ',', '&', ')' or the end.
std::string maskSecrets(std::string_view text);

}  // namespace yixerf
