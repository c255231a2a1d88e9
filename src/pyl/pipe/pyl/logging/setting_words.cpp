#include "logging/setting_words.h"

#include <cstring>
#include "oslayer/ascii_text.h"

namespace pyl {

void splitLine(char* line, int* count, char* words[], const char* delimiters) {
  int found = 0;
  if (line && delimiters) {
    char* state = nullptr;
    for (char* word = strtok_r(line, delimiters, &state); word && found < PYL_PARSE_MAX_WORDS;
         word = strtok_r(nullptr, delimiters, &state)) {
      while (*word == ' ') ++word;
      words[found++] = word;
    }
  }
  words[found] = nullptr;
  if (count) *count = found;
}

SettingWords::SettingWords(const char* value) {
  if (value) std::memcpy(copy_.data(), value, strnlen(value, copy_.size() - 1));
  splitLine(copy_.data(), &count_, words_.data(), " ");
}

bool SettingWords::contains(const char* text) const {
  for (const char* word : *this)
    if (osl::asciiCaseCompare(word, text) == 0) return true;
  return false;
}

}  // namespace pyl
