#include <cstdio>

#include "oslayer/build_stamp.h"
#include "tool_common.h"

void yixPrintToolBanner(const char* tool) {
  std::fprintf(stderr, "%s (%.11s,%s).\n", tool, vela_build_stamp, vela_build_stamp + 12);
}
