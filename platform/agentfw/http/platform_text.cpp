#include "http/platform_text.h"

#include <sys/utsname.h>
#include "oslayer/ascii_text.h"

namespace agentfw {
namespace {

constexpr std::string_view kCorePlatform = "Windows NT";
constexpr std::string_view kPlatformColumn = "subsystem";

const std::string& runningSystem() {
  static const std::string name = [] {
    utsname system{};
    if (uname(&system) != 0) return std::string("Linux");
    return std::string(system.sysname) + " " + system.machine;
  }();
  return name;
}

}  // namespace

std::optional<std::string> runningPlatformFor(std::string_view column, std::string_view text) {
  if (column.size() != kPlatformColumn.size() ||
      osl::asciiCaseCompareN(column.data(), kPlatformColumn.data(), column.size()) != 0 ||
      text != kCorePlatform)
    return std::nullopt;
  return runningSystem();
}

}  // namespace agentfw
