// Attribute-name comparisons and the secret-attribute rule.
#include <cctype>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "pylldci/entry_model/pyl_text_match.h"

namespace {

bool isWordChar(char c) { return osl::isAsciiAlnum(static_cast<unsigned char>(c)) != 0; }

// Names whose values are passwords or keys.
constexpr const char* kSecretNames[] = {"velapassword", "userpassword", "receivekey", "sendkey",
                                        "nodekey"};

}  // namespace

bool pylTextEqualNoCase(const char* a, const char* b) {
  return a && b && std::strlen(a) == std::strlen(b) && osl::asciiCaseCompare(a, b) == 0;
}

// Finds word without regard to case where no letter or digit adjoins it. "key" is found in
// "send-key" at offset 5 but not in "sendkey", because the hyphen ends a word and "d" does not. A
// rejected hit does not end the search.
const char* pylWordInText(const char* text, const char* word) {
  if (!text || !word) return nullptr;
  size_t textLength = std::strlen(text);
  size_t wordLength = std::strlen(word);
  if (wordLength > textLength) return nullptr;
  for (size_t i = 0; i + wordLength <= textLength; ++i) {
    if (osl::asciiCaseCompareN(text + i, word, wordLength) != 0) continue;
    bool boundedBefore = i == 0 || !isWordChar(text[i - 1]);
    bool boundedAfter = i + wordLength == textLength || !isWordChar(text[i + wordLength]);
    if (boundedBefore && boundedAfter) return text + i;
  }
  return nullptr;
}

// The listed names must match as a whole, while "password" counts anywhere in the name:
// "oldPasswordHash" is secret, but "sendkeys" is not. A null name is not secret.
bool pylIsSecretAttribute(const char* name) {
  if (!name) return false;
  for (const char* secret : kSecretNames)
    if (pylTextEqualNoCase(name, secret)) return true;
  return strcasestr(name, "password") != nullptr;
}
