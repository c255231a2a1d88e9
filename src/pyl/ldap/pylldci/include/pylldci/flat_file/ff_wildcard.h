// The flat-file store's word-wise wildcard matcher. '*' stands for any run
// of characters, '?' for one, a backslash makes the next character
// ordinary; letters a to z match either case. Without a pending '*' a
// pattern matches only from the start of a blank-separated word. A length
// of 0 means the text's own length; a null text never matches.
#pragma once

#include <cstddef>

#include "pylldci_export.h"

PYLLDCI_EXPORT bool substringwithwildcards(const char* subject, size_t subjectLength,
                                           const char* pattern, size_t patternLength);
// True when the text holds '*', '?' or a backslash.
PYLLDCI_EXPORT bool hasWildcards(const char* text, size_t length);
// The first place where sought occurs in text ignoring case; null when
// either is null or empty or sought is longer.
PYLLDCI_EXPORT const char* findSubstring(const char* text, size_t length, const char* sought,
                                         size_t soughtLength);
// substringwithwildcards for a pattern with wildcards, else findSubstring.
PYLLDCI_EXPORT bool matchValue(const char* subject, size_t subjectLength, const char* pattern,
                               size_t patternLength);
