// The agent's JSON answers as the viewer reads them: any JSON value, within
// bounds of depth and size, so that members an agent of another version
// adds, in any order and of any kind, are passed over instead of making the
// whole answer unreadable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace agentfw::view {

struct JsonMember;

struct JsonNode {
  enum class Kind { Null, Boolean, Number, Text, Array, Object };
  Kind kind = Kind::Null;
  std::string text;                 // a text
  long long number = 0;             // a number's integer value, or a boolean's 0 or 1
  bool integer = false;             // a number without fraction or exponent that fits
  std::vector<JsonNode> items;      // an array
  std::vector<JsonMember> members;  // an object, in order

  // The first member of that name; null when none or not an object.
  const JsonNode* member(std::string_view name) const;
  const std::string* textMember(std::string_view name) const;
};

// A pair would need its node complete where the node is declared, which
// not every standard library lets pass.
struct JsonMember {
  std::string name;
  JsonNode value;
};

inline constexpr size_t kMaxJsonDepth = 32;
inline constexpr size_t kMaxJsonNodes = 1 << 20;

// One JSON value filling `json` (blanks around it allowed); nullopt when it
// is not one, nests deeper than kMaxJsonDepth or holds more than
// kMaxJsonNodes values.
std::optional<JsonNode> parseJson(std::string_view json);

}  // namespace agentfw::view
