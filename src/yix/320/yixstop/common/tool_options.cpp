#include <cstdio>
#include <cstdlib>

#include "tool_common.h"
#include "yixshr/yix_command_parser.h"

int yixReadControlToolOptions(int argc, char** argv, const char* tool, const char* usage,
                              const char** client, const char** connector, int32_t* waitMs) {
  *client = kYixDefaultClient;
  *connector = nullptr;
  const char* waitText = nullptr;
  bool help = false;
  yixCommandParser parser(argc, argv);
  for (int letter = parser.getOpt("C:c:N:n:W:w:?"); letter != -1;
       letter = parser.getOpt("C:c:N:n:W:w:?")) {
    switch (letter) {
      case 'c':
      case 'C':
        *client = parser.getTarget();
        break;
      case 'n':
      case 'N':
        *connector = parser.getTarget();
        break;
      case 'w':
      case 'W':
        waitText = parser.getTarget();
        break;
      default:
        help = true;
    }
  }
  *waitMs = waitText ? static_cast<int32_t>(std::atol(waitText)) : kYixDefaultWaitMs;
  if (!help) return 1;
  yixPrintToolBanner(tool);
  std::fprintf(stderr, usage, kYixDefaultClient);
  return 0;
}
