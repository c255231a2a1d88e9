// Shared pieces of the record tests: file bytes, a fixed clock and the
// theme the golden message carries.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "records/byte_cursor.h"

namespace yix_test {

// A golden file's bytes, the path relative to the framework's folder.
inline std::vector<uint8_t> readGolden(const std::string& path) {
  std::ifstream in(std::string(VELA_TEST_DATA_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 2004-07-01 12:00:05.250 UTC while it lives.
class FixedClock {
 public:
  FixedClock() {
    osl::setClockForTesting([] { return osl::WallTime{1088683205, 250}; });
  }
  ~FixedClock() { osl::setClockForTesting({}); }
};

// A theme-query result: the header and the sections (type, data) given.
inline std::vector<uint8_t> themeBytes(
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& sections) {
  std::vector<uint8_t> body;
  for (const auto& [type, data] : sections) {
    for (uint32_t word : {0x4F5A5148u, 1u, type, static_cast<uint32_t>(data.size())})
      yixfwk::writeWord(body, word);
    yixfwk::writeBytes(body, data);
    while (body.size() % 4) body.push_back(0);
  }
  std::vector<uint8_t> theme;
  for (uint32_t word : {0x4F5A5144u, 1u, static_cast<uint32_t>(sections.size()),
                        static_cast<uint32_t>(16 + body.size())})
    yixfwk::writeWord(theme, word);
  yixfwk::writeBytes(theme, body);
  return theme;
}

// The golden message's theme: a theme id and a workflow naming "BSvc" and
// "BComp".
inline std::vector<uint8_t> goldenTheme() {
  std::vector<uint8_t> workflow(160, 0);
  std::string service = "BSvc", component = "BComp";
  std::copy(service.begin(), service.end(), workflow.begin() + 12);
  std::copy(component.begin(), component.end(), workflow.begin() + 145);
  return themeBytes({{1, std::vector<uint8_t>(24, 'T')}, {4, workflow}});
}

}  // namespace yix_test
