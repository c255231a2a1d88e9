// What the layer knows of each VARIANT type: the size of an array element
// of it and how an element or value of it is freed and copied.
#pragma once

#include "com/variant.h"

namespace com::detail {

// Element size of vt in a SAFEARRAY; 0 for a type no array may hold.
UINT elementSize(VARTYPE vt);
// True for the types VariantClear and VariantCopy know, by value.
bool knownValueType(VARTYPE vt);

}  // namespace com::detail
