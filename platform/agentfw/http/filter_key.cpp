#include "http/filter_key.h"

#include <array>
#include <utility>
#include "oslayer/ascii_text.h"

namespace agentfw {
namespace {

constexpr std::array<std::pair<std::string_view, _IntfOper>, 6> kNames{{{"eq", AVO_OPER_EQ},
                                                                        {"ne", AVO_OPER_NE},
                                                                        {"gt", AVO_OPER_GT},
                                                                        {"ge", AVO_OPER_GE},
                                                                        {"lt", AVO_OPER_LT},
                                                                        {"le", AVO_OPER_LE}}};

std::optional<_IntfOper> parseOperator(std::string_view text) {
  for (const auto& [name, code] : kNames)
    if (text.size() == name.size() &&
        osl::asciiCaseCompareN(text.data(), name.data(), name.size()) == 0)
      return code;
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > INT16_MAX) return std::nullopt;
  return static_cast<_IntfOper>(value);
}

}  // namespace

std::optional<FilterKey> parseFilterKey(std::string_view key) {
  const size_t colon = key.find(':');
  FilterKey parsed{key.substr(0, colon), AVO_OPER_EQ};
  if (parsed.column.empty()) return std::nullopt;
  if (colon == std::string_view::npos) return parsed;
  const auto oper = parseOperator(key.substr(colon + 1));
  if (!oper) return std::nullopt;
  parsed.oper = *oper;
  return parsed;
}

}  // namespace agentfw
