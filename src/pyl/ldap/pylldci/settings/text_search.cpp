// Case-blind text searches of the directory interface.
#include <cctype>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "pylldci/settings/pyl_dir_settings.h"

namespace pylldci {

namespace {

bool isWordCharacter(char c) { return osl::isAsciiAlnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

const char* strstrncase(const char* text, const char* pattern) {
  if (!text || !pattern) return nullptr;
  size_t length = std::strlen(pattern);
  for (const char* at = text; *at; ++at) {
    if (osl::asciiCaseCompareN(at, pattern, length) == 0) return at;
  }
  // The loop does not run for an empty text, so an empty pattern is matched here.
  return length == 0 ? text : nullptr;
}

const char* wordInText(const char* text, const char* word) {
  // An empty word would also match at the terminator, and the search from at + 1 would then start
  // beyond the text.
  if (!text || !word || !*word) return nullptr;
  size_t length = std::strlen(word);
  for (const char* at = strstrncase(text, word); at; at = strstrncase(at + 1, word)) {
    // A rejected match moves the search on by one character. The first test guards at[-1], and
    // at[length] is at worst the terminator.
    bool startsWord = at == text || !isWordCharacter(at[-1]);
    bool endsWord = !isWordCharacter(at[length]);
    if (startsWord && endsWord) return at;
  }
  return nullptr;
}

// Returns true for equality, unlike strcmp; two nulls are equal, a null and a text are not.
bool strCompare(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return osl::asciiCaseCompare(a, b) == 0;
}

}  // namespace pylldci
