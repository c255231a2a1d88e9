#include "zemils/ils_error_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "pyl/pyl.h"

namespace {

// What the core keeps of a text: its data area less the terminator and the
// "Data(" and ") " around the text.
constexpr size_t kKeptByTheCore = PYL_ERROR_DATA_SIZE - 1 - 7;

bool saysWhere(std::string_view line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  line.remove_prefix(start);
  return line.starts_with("Action Path: ") || line.starts_with("Current raw format position: ");
}

}  // namespace

std::string zemIlsErrorText(const char* codeName, const std::string& detail) {
  std::string text = std::string(codeName ? codeName : "") + "\n";
  if (text.size() + detail.size() <= kKeptByTheCore) return text + detail;
  std::vector<std::string_view> where;
  std::vector<std::string_view> rest;
  const std::string_view all(detail);
  for (size_t at = 0; at <= all.size();) {
    const size_t end = std::min(all.find('\n', at), all.size());
    const std::string_view line = all.substr(at, end - at);
    (saysWhere(line) ? where : rest).push_back(line);
    at = end + 1;
  }
  const char* between = "";
  for (const std::vector<std::string_view>* lines : {&where, &rest})
    for (std::string_view line : *lines) {
      (text += between) += line;
      between = "\n";
    }
  return text;
}
