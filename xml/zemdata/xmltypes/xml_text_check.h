// Whether a text can be stored in an XML document at all.
#pragma once
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

// False, with 20202 "Cannot store text to XML, text contains not-allowed
// characters: ..." in rc, for a text with a character XML cannot hold.
bool zemDcCheckXmlText(VobRc& rc, const VobUniString& text);
