// A flat JSON object of string, integer and boolean members: the command
// bodies the endpoint accepts. Nested values are refused.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace agentfw {

struct FlatJsonValue {
  bool isText = false;
  std::string text;
  long long number = 0;
};

// A JSON text that starts at `at`, just past its opening quote, with its
// escapes undone (\u escapes as UTF-8, surrogate pairs joined); `at` ends
// past its closing quote. nullopt when it does not end, holds a control
// byte or a bad escape, or passes `limit` bytes. A lone surrogate is "?".
std::optional<std::string> readJsonText(std::string_view json, size_t& at, size_t limit);

// Parses `text`; nullopt for anything but one flat object of at most 32
// members with keys of at most 64 bytes. A repeated key keeps its last value.
std::optional<std::map<std::string, FlatJsonValue>> parseFlatJson(std::string_view text);

}  // namespace agentfw
