#include "hozbase/hoz_getopt.h"

#include <unistd.h>

#include <cstdio>
#include <string>

extern "C" {
int32_t hoz_optind = 0;
char* hoz_optarg = nullptr;
int32_t hoz_opterr = 1;
int32_t hoz_optopt = '?';
}

namespace {

// glibc's scanner in POSIX order ('+') and quiet (':'); around it stand the
// three things it does otherwise: the messages' wording, ':' as the result
// for an unknown letter too when the caller's letters begin with ':', and a
// scan that stays ended after a missing argument.
bool scanEnded = false;

}  // namespace

extern "C" int hoz_getopt(int argc, char* const* argv, const char* options) {
  if (*options == '+' || *options == '-') ++options;
  const bool colonResult = *options == ':';
  if (colonResult) ++options;
  hoz_optarg = nullptr;
  if (hoz_optind == 0) scanEnded = false;
  if (scanEnded) return -1;
  // glibc cannot tell a '?' among the letters from its own error result, so
  // it never sees one: its refusal of '?' is the letter found.
  std::string letters = "+:";
  bool questionMark = false;
  for (const char* c = options; *c; ++c) {
    if (*c == '?') {
      questionMark = true;
      continue;
    }
    letters += *c;
  }
  optind = hoz_optind;
  opterr = 0;
  const int c = ::getopt(argc, argv, letters.c_str());
  hoz_optind = optind;
  hoz_optarg = optarg;
  if (c != '?' && c != ':') return c;
  if (c == '?' && optopt == '?' && questionMark) return '?';
  hoz_optopt = optopt;
  if (hoz_opterr)
    std::fprintf(
        stderr, c == '?' ? "%s: illegal option -- %c\n" : "%s: option requires an argument -- %c\n",
        argv[0], optopt);
  if (c == ':') scanEnded = true;
  return colonResult ? ':' : '?';
}
