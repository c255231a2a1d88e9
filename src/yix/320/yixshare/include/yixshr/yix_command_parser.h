// yixCommandParser: single-letter options of the connector tools. Letters
// followed by ':' in the option string take an argument; an argument that
// is not an option is an error. The parser never prints; its scan
// position is its own, so parsers over different vectors do not meet.
#pragma once

#include <cstdint>

#include "yixshr/kstring.h"
#include "yixshr_export.h"

class YIXSHR_EXPORT yixCommandParser {
 public:
  // argv is the caller's, not copied; argv[0] (the program) is skipped.
  yixCommandParser(int argc, char** argv) : argc_(argc), argv_(argv) {}

  // The next letter, '?' for an error (getError() says which), -1 at the end.
  int getOpt(const char* options);
  // The argument of the letter returned last, or null.
  const char* getTarget() const { return target_; }
  const char* getError() const { return error_; }

 private:
  void nextArgument() {
    ++next_;
    position_ = 1;
  }

  int32_t argc_;
  char** argv_;
  int32_t next_ = 1;
  int32_t position_ = 1;
  const char* target_ = nullptr;
  KString error_;
};
