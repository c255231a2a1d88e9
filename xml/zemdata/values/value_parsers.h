// The parser table: a value of the given type read from its text, as
// strings convert themselves. Types without a parser give null with the
// code -1 alone.
#pragma once
#include "zemdata/object.h"

ZemDcObjectRef zemDcParseValue(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                               ZemDcTypeId type, uint32_t options);
