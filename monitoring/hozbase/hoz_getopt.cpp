#include "hozbase/hoz_getopt.h"

#include <cstdio>
#include <cstring>

extern "C" {
int32_t hoz_optind = 0;
char* hoz_optarg = nullptr;
int32_t hoz_opterr = 1;
int32_t hoz_optopt = '?';
}

namespace {

char* scanPos = nullptr;
int32_t atWordStart = 0;

// Moves to the next word once the current one is used up.
void stepPastFinishedWord(int argc, char* const* argv) {
  if (scanPos == nullptr || *scanPos != '\0') return;
  ++hoz_optind;
  scanPos = hoz_optind < argc ? argv[hoz_optind] : nullptr;
  atWordStart = 1;
}

}  // namespace

extern "C" int hoz_getopt(int argc, char* const* argv, const char* options) {
  if (*options == '+' || *options == '-') ++options;
  const bool colonResult = *options == ':';
  const char errorResult = colonResult ? ':' : '?';
  hoz_optarg = nullptr;
  if (hoz_optind == 0) {
    hoz_optind = 1;
    atWordStart = 1;
  } else if (scanPos == nullptr) {
    return -1;
  }
  if (hoz_optind >= argc) return -1;
  if (atWordStart) {
    char* word = argv[hoz_optind];
    if (word == nullptr || word[0] != '-' || word[1] == '\0') {
      scanPos = nullptr;
      return -1;
    }
    if (std::strcmp(word, "--") == 0) {
      ++hoz_optind;
      scanPos = nullptr;
      return -1;
    }
    scanPos = word + 1;
    atWordStart = 0;
  }
  const char letter = *scanPos++;
  const char* spec = letter == ':' ? nullptr : std::strchr(options, letter);
  int result = letter;
  if (spec == nullptr) {
    if (hoz_opterr) std::fprintf(stderr, "%s: illegal option -- %c\n", argv[0], letter);
    hoz_optopt = letter;
    result = errorResult;
  } else if (spec[1] == ':') {
    const bool optional = spec[2] == ':';
    if (*scanPos != '\0') {
      hoz_optarg = scanPos;
      scanPos += std::strlen(scanPos);
    } else if (!optional) {
      ++hoz_optind;
      if (hoz_optind < argc) {
        hoz_optarg = argv[hoz_optind];
        scanPos = hoz_optarg + std::strlen(hoz_optarg);
      } else {
        if (hoz_opterr)
          std::fprintf(stderr, "%s: option requires an argument -- %c\n", argv[0], letter);
        hoz_optopt = letter;
        scanPos = nullptr;
        return errorResult;
      }
    }
  }
  stepPastFinishedWord(argc, argv);
  return result;
}
