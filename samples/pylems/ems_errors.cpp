#include <cstdio>
#include <cstring>

#include "ems_server.h"

namespace pylems {

void reportError(const char* text) {
  // Standard error is unbuffered: the notes already printed go first.
  std::fflush(stdout);
  PYLERRINFO_1 info;
  std::memset(&info, 0, sizeof info);
  info.Signature = PYLERRINFO_SIGNATURE;
  info.Version = 1;
  for (PYLSUBERRINFO_1* part : {&info.Main, &info.Sub}) {
    part->Signature = PYLSUBERRINFO_SIGNATURE;
    part->Version = 1;
  }
  pylGetError(&info);
  char formatted[400];
  uint32_t length = sizeof formatted;
  formatted[0] = '\0';
  pylFormatError(&info.Main, VELA_ERROR_ERROR_FULL, formatted, &length);
  std::fprintf(stderr, "\n%s - \n %s", text, formatted);
  if (info.Status & PYLERRSTAT_SUB) {
    length = sizeof formatted;
    formatted[0] = '\0';
    pylFormatError(&info.Sub, VELA_ERROR_ERROR_FULL, formatted, &length);
    std::fprintf(stderr, "\n (%s)", formatted);
  }
}

}  // namespace pylems
