// Not-a-number values written to XML text.
#pragma once
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/object.h"

// True unless VALUE is a float or double not-a-number that TEXT, read back
// as a value of its class, does not give bit for bit; then false, with
// 20202 in rc. XML has one not-a-number ("NaN"): any other (a record's
// HIGH-VALUES in a floating field, a signalling or negative one) would come
// back as other bytes.
bool zemDcNanTextKeeps(VobRc& rc, ZemDcObject& value, const VobUniString& text);
