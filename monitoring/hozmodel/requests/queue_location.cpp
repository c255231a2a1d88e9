#include "requests/queue_location.h"

#include <cstring>

#include <string>
#include <string_view>

#include "hozbase/text_fields.h"
#include "oslayer/ascii_text.h"

namespace hoz {
namespace {

constexpr const char* kUnknown = "Unknown";

int32_t transportCode(std::string_view text) {
  const std::string part(text);
  if (osl::asciiCaseCompare(part.c_str(), "mqseries") == 0) return 1;
  if (osl::asciiCaseCompare(part.c_str(), "msmq") == 0) return 2;
  if (osl::asciiCaseCompare(part.c_str(), "tib") == 0 ||
      osl::asciiCaseCompare(part.c_str(), "bea") == 0)
    return 3;
  return kTransportUnknown;
}

// The text between the at sign at 'from' - 1 and the next one; 'found'
// tells whether that next one exists.
std::string_view partFrom(std::string_view text, size_t from, bool& found) {
  const size_t at = text.find('@', from);
  found = at != std::string_view::npos;
  return text.substr(from, found ? at - from : std::string_view::npos);
}

struct Parts {
  std::string netLow = kUnknown;
  std::string netHigh = kUnknown;
  std::string subnet = kUnknown;
  int32_t transport = kTransportUnknown;
};

Parts split(const char* queue) {
  Parts parts;
  if (!queue) return parts;
  std::string_view text(queue, strnlen(queue, 132));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const size_t first = text.find('@');
  if (first == std::string_view::npos) return parts;
  parts.netLow = std::string(text.substr(0, first));
  // R: what is left of the length once the parts taken so far are off.
  size_t rest = text.size() - first;
  if (rest < 4) return parts;
  bool second = false;
  const std::string_view high = partFrom(text, first + 1, second);
  if (!second) return parts;
  parts.netHigh = std::string(high);
  rest -= high.size();
  if (rest < 4) return parts;
  const size_t secondAt = first + 1 + high.size();
  bool third = false;
  const std::string_view net = partFrom(text, secondAt + 1, third);
  if (!third) return parts;
  parts.subnet = std::string(net);
  rest -= net.size();
  if (rest < 3) return parts;
  parts.transport = transportCode(text.substr(secondAt + 1 + net.size() + 1));
  return parts;
}

void copyPart(char* out, size_t width, const std::string& text) {
  CopyBlankPadded(out, text.c_str(), width, width);
}

void copyText(char* out, const std::string& text) {
  const size_t n = text.size() < 132 ? text.size() : 132;
  text.copy(out, n);
  out[n] = '\0';
}

}  // namespace

void SplitQueueLocation(const char* queue, char* netHigh, size_t netHighWidth, char* netLow,
                        size_t netLowWidth, char* subnet, size_t subnetWidth, int32_t* transport) {
  const Parts parts = split(queue);
  copyPart(netHigh, netHighWidth, parts.netHigh);
  copyPart(netLow, netLowWidth, parts.netLow);
  copyPart(subnet, subnetWidth, parts.subnet);
  if (transport) *transport = parts.transport;
}

QueueLocation SplitQueueLocation(const char* queue) {
  const Parts parts = split(queue);
  QueueLocation location{};
  copyText(location.netHigh, parts.netHigh);
  copyText(location.netLow, parts.netLow);
  copyText(location.subnet, parts.subnet);
  location.transport = parts.transport;
  return location;
}

}  // namespace hoz
