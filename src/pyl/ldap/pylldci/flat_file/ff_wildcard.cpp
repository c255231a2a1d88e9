// The store's wildcard module: the word-wise matcher of the core that both
// LDIF stores share, and the helpers of predicate scans.
#include "pylldci/flat_file/ff_wildcard.h"

#include <cstring>
#include <string_view>

#include "ldapcore/word_match.h"
#include "oslayer/ascii_text.h"

namespace {

// Tests text against patterns and finds plain substrings, ignoring ASCII case in the latter. A
// pattern holding a wildcard or a backslash goes to the shared word matcher, any other text to a
// simple search. A length of 0 means that the text ends at its zero byte and is measured here, so
// a caller cannot pass an empty range by length alone.
size_t lengthOf(const char* text, size_t length) { return length ? length : std::strlen(text); }

}  // namespace

bool substringwithwildcards(const char* subject, size_t subjectLength, const char* pattern,
                            size_t patternLength) {
  if (!subject || !pattern) return false;
  return ldapcore::matchWords(std::string_view(subject, lengthOf(subject, subjectLength)),
                              std::string_view(pattern, lengthOf(pattern, patternLength)));
}

bool hasWildcards(const char* text, size_t length) {
  if (!text) return false;
  length = lengthOf(text, length);
  for (size_t i = 0; i < length; ++i)
    if (text[i] == '*' || text[i] == '?' || text[i] == '\\') return true;
  return false;
}

const char* findSubstring(const char* text, size_t length, const char* sought,
                          size_t soughtLength) {
  if (!text || !sought) return nullptr;
  length = lengthOf(text, length);
  soughtLength = lengthOf(sought, soughtLength);
  // Empty sought text finds nothing, rather than matching at the start.
  if (length == 0 || soughtLength == 0 || soughtLength > length) return nullptr;
  for (size_t i = 0; i + soughtLength <= length; ++i)
    if (osl::asciiCaseCompareN(text + i, sought, soughtLength) == 0) return text + i;
  return nullptr;
}

// Without wildcards the pattern may stand anywhere in the subject, so "mit" matches "Smith"; with
// them the word matcher decides.
bool matchValue(const char* subject, size_t subjectLength, const char* pattern,
                size_t patternLength) {
  if (hasWildcards(pattern, patternLength))
    return substringwithwildcards(subject, subjectLength, pattern, patternLength);
  return findSubstring(subject, subjectLength, pattern, patternLength) != nullptr;
}
