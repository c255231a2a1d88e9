// Parsed trace configuration of SAQ_RAS1.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace saq {

struct TraceConfig {
  uint32_t globalLevel = 0;
  std::map<std::string, uint32_t> unitLevels;  // keys in lower case
  std::string fileName;                        // empty: standard error

  // Level for a unit, given its source path and component name.
  uint32_t levelFor(std::string_view sourcePath, std::string_view component) const;
};

// A level word ("FLOW", "0x41", ...) or nothing when it is not one.
std::optional<uint32_t> parseLevelWord(std::string_view word);

// Parses the SAQ_RAS1 value; a set value without any level word means ERROR.
TraceConfig parseTraceConfig(std::string_view value, std::string_view fileName);

}  // namespace saq
