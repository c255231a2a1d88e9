// DNs read by RFC 4514 rules: escaped and quoted commas, plus signs and
// blanks do not end a value.
#pragma once

#include <string>
#include <string_view>

#include "pylldci_export.h"

// The text after the first RDN's separating comma, as written; empty for a
// DN of one RDN.
PYLLDCI_EXPORT std::string pylParentDn(std::string_view dn);
// One form per DN for comparing and indexing: attribute types and values in
// lower case, blanks around separators dropped, values unescaped and
// escaped again in one way.
PYLLDCI_EXPORT std::string pylNormalizeDn(std::string_view dn);
