#include <cstdio>

#include "tool_common.h"

void yixPrintToolBanner(const char* tool) {
  std::fprintf(stderr, "%s (%s,%s).\n", tool, __DATE__, __TIME__);
}
