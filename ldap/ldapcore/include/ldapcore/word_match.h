// The word-wise wildcard matcher both LDIF stores test values with. The
// value is a sequence of words separated by blanks (the space character);
// without wildcards the pattern must equal, ignoring case, a run of whole
// words of the value. '*' stands for any characters, '?' for one character
// that is not a blank, and a backslash makes the following '*', '?' or
// backslash an ordinary character. The match is searched word by word from
// the left without backtracking, except that a repeat count lets a pattern
// start inside a run of equal letters ("ab" is found in "aab").
#pragma once

#include <string_view>

namespace ldapcore {

// Whether value matches pattern. The pattern "*" alone matches every value,
// even an empty one.
bool matchWords(std::string_view value, std::string_view pattern);

}  // namespace ldapcore
