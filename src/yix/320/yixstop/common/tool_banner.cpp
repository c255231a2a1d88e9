#include <cstdio>
#include <cstring>

#include "oslayer/build_stamp.h"
#include "tool_common.h"

void yixPrintToolBanner(const char* tool, std::FILE* out) {
  std::fprintf(out, "%s (%.11s,%s).\n", tool, vela_build_stamp, vela_build_stamp + 12);
}

bool yixAskedForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "-?") || !std::strcmp(argv[i], "-h") ||
        !std::strcmp(argv[i], "--help"))
      return true;
  return false;
}

void yixPrintToolUsage(int argc, char** argv, const char* tool, const char* usage) {
  std::FILE* out = yixAskedForHelp(argc, argv) ? stdout : stderr;
  yixPrintToolBanner(tool, out);
  std::fprintf(out, usage, kYixDefaultClient);
}
