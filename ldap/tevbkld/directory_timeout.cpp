/*
 * Turns the time-out setting into seconds, with the default standing in for a missing or refused
 * value.
 */
#include "directory_timeout.h"

#include <charconv>

#include "oslayer/setting_default.h"

namespace tevbkld {

std::optional<int> parseTimeoutSeconds(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  int seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be used up: "30s" stops at the "s" and is refused, as is a number too big
  // for int, while " 45\r" was trimmed and gives 45.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (seconds < 1 || seconds > kMaxDirectoryTimeoutSeconds) return std::nullopt;
  return seconds;
}

int directoryTimeoutSeconds() {
  const std::optional<std::string> value = osl::settingDefault(kDirectoryTimeoutSetting);
  const std::optional<int> seconds = value ? parseTimeoutSeconds(*value) : std::nullopt;
  return seconds.value_or(kDefaultDirectoryTimeoutSeconds);
}

}  // namespace tevbkld
