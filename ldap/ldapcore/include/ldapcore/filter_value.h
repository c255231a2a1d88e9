// Assertion values of search filters as RFC 4515 writes them.
#pragma once

#include <string>
#include <string_view>

namespace ldapcore {

// The pattern the word matcher (word_match.h) tests for an assertion value
// as written in a filter: RFC 4515's hex escapes (\2a, \28, \29, \5c, ...)
// become the bytes they stand for, and a byte the matcher would read as a
// wildcard or escape ('*', '?', '\') keeps a backslash, so "\2a" matches only
// a literal '*'. The matcher's own escapes (\*, \?, \\, \)) stay as written.
// holdsNul is set when the value holds an escaped zero byte, which no text
// value can match.
std::string assertionPattern(std::string_view written, bool& holdsNul);

// A value made safe to stand in a search filter: '*', '(', ')', '\' and the
// zero byte as RFC 4515 hex escapes.
std::string escapeAssertionValue(std::string_view value);

}  // namespace ldapcore
