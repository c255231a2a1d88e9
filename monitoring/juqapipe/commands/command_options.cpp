#include "commands/command_options.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hozbase/hoz_getopt.h"

namespace juq {
namespace {

struct NumberBounds {
  char letter;
  long long low;
  long long high;
};

// -v is a cost (an int); -m and -p, the trace's count and period, are kept
// in 32 unsigned bits.
constexpr NumberBounds kNumbers[] = {
    {'v', INT32_MIN, INT32_MAX}, {'m', 0, UINT32_MAX}, {'p', 0, UINT32_MAX}};

const NumberBounds* boundsOf(char letter) {
  for (const NumberBounds& b : kNumbers)
    if (b.letter == letter) return &b;
  return nullptr;
}

// A letter of the options that takes a value: the scan's only complaint
// about a known letter is that the value is missing.
bool takesValue(int letter) {
  const char* at = letter > 0 && letter != ':' ? std::strchr(kCommandOptions, letter) : nullptr;
  return at && at[1] == ':';
}

// The handler reads a number as atoi does; a command line given at the
// console is held to a whole one: an optional sign, digits, nothing else.
bool wholeNumber(const char* text) {
  const char* at = text + (*text == '-' || *text == '+');
  if (*at == '\0') return false;
  for (; *at; ++at)
    if (*at < '0' || *at > '9') return false;
  return true;
}

std::string quoted(const char* word) { return std::string("'") + word + "'"; }

// The word hoz_getopt complained about: a word that begins "--" is said
// whole, any other with the letter in it.
std::string unknownOption(const char* word, int letter) {
  if (std::strncmp(word, "--", 2) == 0 || std::strlen(word) == 2)
    return "unknown option " + quoted(word);
  return "unknown option -" + std::string(1, static_cast<char>(letter)) + " in " + quoted(word);
}

}  // namespace

std::mutex& CommandScanLock() {
  static std::mutex lock;
  return lock;
}

bool ReadOptionNumber(char letter, const char* argument, long long* read) {
  const NumberBounds* bounds = boundsOf(letter);
  errno = 0;
  *read = std::strtoll(argument, nullptr, 10);
  if (bounds && errno == 0 && *read >= bounds->low && *read <= bounds->high) return true;
  *read = 0;
  return false;
}

bool CheckCommandOptions(int argc, char** argv, std::string* why) {
  std::lock_guard<std::mutex> hold(CommandScanLock());
  // The complaint is ours, not getopt's.
  const int32_t saidErrors = hoz_opterr;
  hoz_opterr = 0;
  hoz_optarg = nullptr;
  hoz_optind = 0;
  bool sound = true;
  for (int c; sound;) {
    // The word the next option comes from: the one the scan is in, or the
    // first one at a new scan.
    const int at = hoz_optind > 0 ? hoz_optind : 1;
    if ((c = hoz_getopt(argc, argv, kCommandOptions)) == -1) break;
    long long read = 0;
    if (c == '?' && takesValue(hoz_optopt)) {
      *why = "option -" + std::string(1, static_cast<char>(hoz_optopt)) + " needs a value";
      sound = false;
    } else if (c == '?') {
      *why = unknownOption(at < argc ? argv[at] : "", hoz_optopt);
      sound = false;
    } else if (const NumberBounds* bounds = boundsOf(static_cast<char>(c));
               bounds &&
               (!wholeNumber(hoz_optarg) || !ReadOptionNumber(bounds->letter, hoz_optarg, &read))) {
      *why = "option -" + std::string(1, bounds->letter) + " takes a number from " +
             std::to_string(bounds->low) + " to " + std::to_string(bounds->high) + ", not " +
             quoted(hoz_optarg);
      sound = false;
    }
  }
  hoz_opterr = saidErrors;
  return sound;
}

}  // namespace juq
