// The directory family's one RFC 4514 (DN values) and RFC 4515 (search
// filter values) escaper.
#pragma once

#include <string>
#include <string_view>

#include "pylldci_export.h"

// A name made safe to stand as an attribute value in a DN.
PYLLDCI_EXPORT std::string pylEscapeDnValue(std::string_view value);

// The value of the first RDN of dn, unescaped, ending at its first unescaped
// ',' or '+'. Empty unless dn begins with type followed by '=' (type compared
// byte for byte).
PYLLDCI_EXPORT std::string pylFirstRdnValue(std::string_view dn, std::string_view type);

// An attribute value of a DN as written (escapes, quotes, blanks) turned
// back into its text: \XX and \c unescaped, quotes and unescaped blanks
// around it dropped.
PYLLDCI_EXPORT std::string pylUnescapeDnValue(std::string_view raw);

// A value made safe to stand in a search filter.
PYLLDCI_EXPORT std::string pylEscapeFilterValue(std::string_view value);

// A value made safe to stand in a search filter of the flat-file store,
// whose matcher takes '*' and '?' as wildcards and a backslash as escape:
// a backslash goes before each '*', '?', '\\' and ')'.
PYLLDCI_EXPORT std::string pylEscapeFileFilterValue(std::string_view value);
