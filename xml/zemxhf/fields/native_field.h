// The object API's field and message headers beside the type library's:
// both name the unlimited range maximum ZEMRANGE_UNLIMITED (a constant
// there, an enumeration member here), so the object API's constant is
// renamed while its header is read. Include this, never zem_range.h.
#pragma once

#define ZEMRANGE_UNLIMITED ZEMRANGE_UNLIMITED_NATIVE
#include "zemphf/zem_range.h"
#undef ZEMRANGE_UNLIMITED

#include "zemphf/zem_field.h"
#include "zemphf/zem_message.h"
