#include "ras1_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "oslayer/ascii_text.h"
#include "saq/ras1.h"

namespace saq {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(osl::asciiLower(c)); });
  return out;
}

// "dir/sub/pylcore.cpp" or "dir\\pylcore.cpp" -> "pylcore"
std::string unitName(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  auto dot = path.find('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return lower(path);
}

}  // namespace

std::optional<uint32_t> parseLevelWord(std::string_view word) {
  const std::string w = lower(word);
  if (w == "none" || w == "off") return RAS1_LEVEL_NONE;
  if (w == "error") return RAS1_LEVEL_ERROR;
  if (w == "flow") return RAS1_LEVEL_FLOW;
  if (w == "detail") return RAS1_LEVEL_DETAIL;
  if (w == "all") return RAS1_LEVEL_ALL;
  if (w.size() > 2 && w[0] == '0' && w[1] == 'x') {
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(w.data() + 2, w.data() + w.size(), value, 16);
    if (ec == std::errc() && end == w.data() + w.size()) return value;
  }
  return std::nullopt;
}

TraceConfig parseTraceConfig(std::string_view value, std::string_view fileName) {
  TraceConfig config;
  config.fileName = std::string(fileName);
  bool anyGlobal = false;
  bool anyWord = false;
  size_t pos = 0;
  while (pos < value.size()) {
    while (pos < value.size() && osl::isAsciiSpace(static_cast<unsigned char>(value[pos]))) ++pos;
    size_t end = pos;
    while (end < value.size() && !osl::isAsciiSpace(static_cast<unsigned char>(value[end]))) ++end;
    if (end == pos) break;
    std::string_view word = value.substr(pos, end - pos);
    pos = end;
    anyWord = true;
    auto eq = word.find('=');
    if (eq != std::string_view::npos) {
      if (auto level = parseLevelWord(word.substr(eq + 1)); level && eq > 0)
        config.unitLevels[lower(word.substr(0, eq))] = *level;
      continue;
    }
    if (auto level = parseLevelWord(word)) {
      config.globalLevel = *level;
      anyGlobal = true;
    }
  }
  if (anyWord && !anyGlobal) config.globalLevel = RAS1_LEVEL_ERROR;
  return config;
}

uint32_t TraceConfig::levelFor(std::string_view sourcePath, std::string_view component) const {
  if (!unitLevels.empty()) {
    if (auto it = unitLevels.find(unitName(sourcePath)); it != unitLevels.end()) return it->second;
    if (auto it = unitLevels.find(lower(component)); it != unitLevels.end()) return it->second;
  }
  return globalLevel;
}

}  // namespace saq
