#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "tool_common.h"
#include "yixshr/yix_client_connector.h"
#include "yixshr/yix_command_parser.h"

bool yixReadOptions(int argc, char** argv, const char* options,
                    const std::function<void(char letter, const char* argument)>& take) {
  bool help = false;
  yixCommandParser parser(argc, argv);
  for (int letter = parser.getOpt(options); letter != -1; letter = parser.getOpt(options)) {
    if (letter == '?')
      help = true;
    else
      take(static_cast<char>(std::tolower(letter)), parser.getTarget());
  }
  return help;
}

int32_t yixWaitOf(const char* text) {
  return text ? static_cast<int32_t>(std::atol(text)) : kYixDefaultWaitMs;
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
      yixReadOptions(argc, argv, "C:c:N:n:W:w:?", [&](char letter, const char* argument) {
        if (letter == 'c') *client = argument;
        if (letter == 'n') *connector = argument;
        if (letter == 'w') waitText = argument;
      });
  *waitMs = yixWaitOf(waitText);
  if (!help) return 1;
  yixPrintToolBanner(tool);
  std::fprintf(stderr, usage, kYixDefaultClient);
  return 0;
}
