#include "ems_text.h"

#include <cctype>

namespace pylems {

void writeDump(std::FILE* out, const void* data, size_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t offset = 0; offset < length; offset += 16) {
    char line[128];
    int at = std::snprintf(line, sizeof line, " |%04zx| ", offset);
    for (size_t i = offset; i < offset + 16; ++i)
      at += i < length ? std::snprintf(line + at, sizeof line - at, "%02x ", bytes[i])
                       : std::snprintf(line + at, sizeof line - at, "   ");
    at += std::snprintf(line + at, sizeof line - at, "| ");
    for (size_t i = offset; i < offset + 16; ++i) {
      const bool shown = i < length && std::isprint(bytes[i]) && !std::iscntrl(bytes[i]);
      line[at++] = shown ? static_cast<char>(bytes[i]) : ' ';
    }
    std::snprintf(line + at, sizeof line - at, " | \n");
    std::fputs(line, out);
  }
}

std::string stampText(int32_t seconds, int32_t millis) {
  static const int kMonthDays[] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28};
  const uint32_t secs = static_cast<uint32_t>(seconds);
  const uint32_t ofDay = secs % 86400;
  const uint32_t days = secs / 86400 + 671;  // since 1 March 1968
  const uint32_t cycle = days / 1461;
  uint32_t r = days % 1461;
  const uint32_t y = r / 365;
  uint32_t year = 68 + 4 * cycle + y;
  uint32_t month = 2, day = 29;
  if (y != 4) {
    r %= 365;
    uint32_t index = 0;
    while (r >= static_cast<uint32_t>(kMonthDays[index])) r -= kMonthDays[index++];
    if (index <= 9) {
      month = index + 3;
    } else {
      month = index - 9;
      ++year;
    }
    day = r + 1;
  }
  char digits[8][8];
  std::snprintf(digits[0], 8, "%03u", year % 1000);
  std::snprintf(digits[1], 8, "%02u", month % 100);
  std::snprintf(digits[2], 8, "%02u", day % 100);
  std::snprintf(digits[3], 8, "%02u", (ofDay / 3600) % 100);
  std::snprintf(digits[4], 8, "%02u", (ofDay % 3600) / 60);
  std::snprintf(digits[5], 8, "%02u", ofDay % 60);
  std::snprintf(digits[6], 8, "%03u", static_cast<uint32_t>(millis) % 1000);
  char text[40];
  std::snprintf(text, sizeof text, "%s%2.2s/%2.2s/%2.2s %2.2s:%2.2s:%2.2s.%3.3s",
                digits[0][0] == '0' ? "19" : "20", digits[0] + 1, digits[1], digits[2], digits[3],
                digits[4], digits[5], digits[6]);
  return text;
}

const char* elementTypeName(int32_t type) {
  static const char* const kNames[] = {"Unknown", "Server", "Bridge", "Client"};
  return type >= 0 && type < 4 ? kNames[type] : "Unknown";
}

const char* callTypeName(int32_t callType) {
  static const char* const kNames[] = {"Application",
                                       "pylPutRequest",
                                       "pylGetRequest",
                                       "pylPutResponse",
                                       "pylGetResponse",
                                       "BridgePutMsg",
                                       "BridgeGetMsg",
                                       "pylPutException",
                                       "pylSPIInitialize",
                                       "pylTerminate",
                                       "pylCommit",
                                       "pylRollback",
                                       "pylFreeBuffer",
                                       "pylCloseHandle",
                                       "pylInterpretMessage",
                                       "pylWriteLog",
                                       "pylSendAlert",
                                       "pylOpenStorageQueue",
                                       "pylCloseStorageQueue",
                                       "pylDeleteStorageQueue",
                                       "pylPutToStorageQueue",
                                       "pylGetFromStorageQueue",
                                       "pylQueryTheme",
                                       "pylBuildTheme",
                                       "pylSPIPurgeQToEMS",
                                       "pylReportError",
                                       "pylQueryContext",
                                       "pylSPISetLdapService"};
  constexpr int32_t kNamed = sizeof kNames / sizeof kNames[0];
  // The table's further entries, and anything beyond it, have no name.
  return callType >= 0 && callType < kNamed ? kNames[callType] : "";
}

const char* environmentTypeName(uint32_t environment) {
  if (environment & 0x01000000) return "Intel";
  if (environment & 0x02000000) return "Unix";
  if (environment & 0x04000000) return "MVS";
  return "Unknown";
}

const char* environmentSystemName(uint32_t environment) {
  struct Row {
    uint32_t family, system;
    const char* text;
  };
  static const Row kRows[] = {
      {0x01000000, 0x00010000, "Windows NT"},  {0x01000000, 0x00020000, "Windows 9x"},
      {0x02000000, 0x00010000, "AIX"},         {0x02000000, 0x00020000, "HP/UX 11.0"},
      {0x02000000, 0x00080000, "HP-UX 10.20"}, {0x02000000, 0x00040000, "Sun Solaris"},
      {0x04000000, 0x00010000, "MVS CICS"},    {0x04000000, 0x00020000, "MVS BATCH"},
  };
  for (const Row& row : kRows)
    if ((environment & row.family) && (environment & row.system)) return row.text;
  return "Unknown";
}

}  // namespace pylems
