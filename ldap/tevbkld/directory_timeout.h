// How long a directory server may take to accept a connection and to answer
// one request: the setting PYLDIRTIMEOUT of the suite's settings file, in
// whole seconds, else 30. A server that accepts and never answers then
// fails the call with a time-out instead of holding the caller for ever.
#pragma once

#include <optional>
#include <string_view>

namespace tevbkld {

inline constexpr const char* kDirectoryTimeoutSetting = "PYLDIRTIMEOUT";
inline constexpr int kDefaultDirectoryTimeoutSeconds = 30;
inline constexpr int kMaxDirectoryTimeoutSeconds = 86400;

// The seconds a setting's text names: a whole number from 1 to the maximum,
// blanks around it allowed; nothing for any other text.
std::optional<int> parseTimeoutSeconds(std::string_view text);

// The setting's value, read on each call, or the default when it is
// missing or not such a number.
int directoryTimeoutSeconds();

}  // namespace tevbkld
