// Names pasted into a DN by programs of the public directory API: the
// directory family's RFC 4514 escaper, so a name like "a,b" stays one RDN
// value.
#pragma once

#include <string>
#include <string_view>

#include "pylldc_export.h"

// The value made safe to stand as an attribute value in a DN.
PYLLDC_EXPORT std::string pylDnValue(std::string_view value);
