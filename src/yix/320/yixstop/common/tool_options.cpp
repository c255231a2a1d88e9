#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "tool_common.h"
#include "yixshr/yix_client_connector.h"
#include "yixshr/yix_command_parser.h"

bool yixReadOptions(const char* tool, int argc, char** argv, const char* options,
                    const std::function<void(char letter, const char* argument)>& take) {
  if (yixAskedForHelp(argc, argv)) return true;
  // The parser takes options letter by letter; a long one is named whole.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strncmp(argv[i], "--", 2) == 0) {
      std::fprintf(stderr, "%s: unknown option '%s'\n", tool, argv[i]);
      return true;
    }
  }
  yixCommandParser parser(argc, argv);
  for (int letter = parser.getOpt(options); letter != -1; letter = parser.getOpt(options)) {
    if (letter == '?') {
      // The first refusal is the one named; the usage follows.
      std::fprintf(stderr, "%s%s\n", tool, parser.getError());
      return true;
    }
    take(static_cast<char>(osl::asciiLower(letter)), parser.getTarget());
  }
  return false;
}

bool yixWaitOf(const char* text, int32_t* waitMs) {
  if (!text) {
    *waitMs = kYixDefaultWaitMs;
    return true;
  }
  int64_t value = 0;
  bool digits = *text != '\0';
  for (const char* at = text; *at && digits; ++at) {
    digits = *at >= '0' && *at <= '9';
    if (digits) value = value * 10 + (*at - '0');
    if (value > INT32_MAX) digits = false;
  }
  if (!digits) {
    std::fprintf(stderr, "Error: The wait '%s' is not a number of milliseconds from 0 to %d.\n",
                 text, INT32_MAX);
    return false;
  }
  *waitMs = static_cast<int32_t>(value);
  return true;
}

std::unique_ptr<ClientConnector> yixMakeClient(ExtConfigurationData* loaded,
                                               const char* connectorName) {
  if (loaded) return std::make_unique<ClientConnector>(&loaded);
  return std::make_unique<ClientConnector>(connectorName);
}

int yixReadControlToolOptions(int argc, char** argv, const char* tool, const char* usage,
                              const char** client, const char** connector, int32_t* waitMs) {
  *client = kYixDefaultClient;
  *connector = nullptr;
  const char* waitText = nullptr;
  const bool help =
      yixReadOptions(tool, argc, argv, "C:c:N:n:W:w:?", [&](char letter, const char* argument) {
        if (letter == 'c') *client = argument;
        if (letter == 'n') *connector = argument;
        if (letter == 'w') waitText = argument;
      });
  const bool waitRead = yixWaitOf(waitText, waitMs);
  if (!help) return waitRead ? 1 : 0;
  yixPrintToolUsage(argc, argv, tool, usage);
  return 0;
}
