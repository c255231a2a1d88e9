// The texts of stored definitions (pads, tags, patterns) as written: with
// backslash escapes.
#pragma once
#include <string>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemmdr_export.h"

// Resolves the backslash escapes of a stored definition text; any failure
// becomes 20202 with the definition layer's message.
ZEMMDR_EXPORT VobUniString& zemScanString(VobRc& rc, const std::u16string& text, VobUniString& out);
