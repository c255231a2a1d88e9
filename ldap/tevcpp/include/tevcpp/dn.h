// Normal form of distinguished names.
#pragma once

#include "tevcpp_export.h"

// A copy of dn without the blanks and line feeds around names, '=' and
// separators, with ';' written as ','; letter case is kept. Null for a null
// dn. Free the result with DConnection::freeString.
// Example: " cn = John Smith ; o = Acme" gives "cn=John Smith,o=Acme".
TEVCPP_EXPORT char* normalizeDn(const char* dn);
