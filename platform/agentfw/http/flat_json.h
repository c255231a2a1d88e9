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

// Parses `text`; nullopt for anything but one flat object of at most 32
// members with keys of at most 64 bytes. A repeated key keeps its last value.
std::optional<std::map<std::string, FlatJsonValue>> parseFlatJson(std::string_view text);

}  // namespace agentfw
