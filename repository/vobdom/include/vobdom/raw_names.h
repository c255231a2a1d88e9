// Free-form item names of raw record definitions made into XML names.
#pragma once

#include "vobdom_export.h"
#include "vobutil/uni_string.h"

// The raw name itself when it is already a valid name; otherwise a new name
// with each non-name character escaped (".ex.", ".pd.", ".ds.", ".at.",
// ".td.", or ".H<hex>.") and "_." in front when it cannot start a name. An
// empty name raises VOBRC_INVALID_IDSTR. Not reversible.
VOBDOM_EXPORT VobUniString vobRawToXmlName(const VobUniString& raw);
