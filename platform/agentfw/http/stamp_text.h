// The agents' 16-character time stamps ("CYYMMDDHHMMSSmmm": years since
// 1900 in three digits, then month to milliseconds, UTC) as ISO 8601 for
// the JSON and text views. The rows keep their own form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agentfw {

inline constexpr size_t kStampChars = 16;

// "2026-12-31T15:42:07.123Z" for a stamp whose fields are a real date and
// time; none for any other text.
std::optional<std::string> isoFromStamp(std::string_view stamp);

}  // namespace agentfw
