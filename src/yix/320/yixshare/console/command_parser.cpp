#include <cstring>

#include "yixshr/yix_command_parser.h"

int yixCommandParser::getOpt(const char* options) {
  target_ = nullptr;
  if (!argv_ || !options) return -1;
  if (position_ == 1) {
    if (next_ >= argc_ || !argv_[next_]) return -1;
    const char* argument = argv_[next_];
    if (std::strcmp(argument, "--") == 0) {
      ++next_;
      return -1;
    }
    if (argument[0] != '-' || argument[1] == '\0') {
      error_ = KString(": illegal option -- ") + argument;
      nextArgument();
      return '?';
    }
  }
  const char* argument = argv_[next_];
  const char letter = argument[position_];
  const char* accepted = letter != ':' ? std::strchr(options, letter) : nullptr;
  if (!accepted) {
    const char text[] = {letter, '\0'};
    error_ = KString(": illegal option -- ") + text;
    if (argument[++position_] == '\0') nextArgument();
    return '?';
  }
  if (accepted[1] != ':') {
    if (argument[++position_] == '\0') nextArgument();
    return letter;
  }
  const char* rest = argument + position_ + 1;
  if (*rest != '\0') {
    nextArgument();
    if (*rest == '-') {
      const char text[] = {letter, '\0'};
      error_ = KString(": wrong argument for option  -- ") + text + rest;
      return '?';
    }
    target_ = rest;
    return letter;
  }
  nextArgument();
  if (next_ >= argc_ || !argv_[next_] || argv_[next_][0] == '-') {
    const char text[] = {letter, '\0'};
    error_ = KString(": option requires an argument -- ") + text;
    return '?';
  }
  target_ = argv_[next_++];
  return letter;
}
