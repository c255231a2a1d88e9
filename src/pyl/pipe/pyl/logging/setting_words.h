// A setting read as a list of words (PYLLOG, PYLFFDCCTL, ...).
#pragma once

#include <array>

#include "logging/pyl_log.h"

namespace pyl {

// pylParseLine without its trace records, for the failure trace's own
// settings.
void splitLine(char* line, int* count, char* words[], const char* delimiters);

// The blank-separated words of a setting's value: its first
// PYL_PARSE_MAX_TEXT - 1 characters, at most PYL_PARSE_MAX_WORDS words.
class SettingWords {
 public:
  explicit SettingWords(const char* value);
  SettingWords(const SettingWords&) = delete;
  SettingWords& operator=(const SettingWords&) = delete;

  int count() const { return count_; }
  char* const* begin() const { return words_.data(); }
  char* const* end() const { return words_.data() + count_; }
  // Whether a word equals text, case ignored.
  bool contains(const char* text) const;

 private:
  std::array<char, PYL_PARSE_MAX_TEXT> copy_{};
  std::array<char*, PYL_PARSE_MAX_WORDS + 1> words_{};
  int count_ = 0;
};

}  // namespace pyl
