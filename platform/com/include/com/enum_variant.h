// IEnumVARIANT over a snapshot of VARIANTs: what a collection's DISPID -4
// hands out. The enumerator keeps its module locked while it lives.
#pragma once

#include <vector>

#include "com/ptr.h"

namespace com {

class Module;

// A new enumerator (reference count 1) over copies of items; module, when
// given, stays locked until the enumerator goes.
COM_EXPORT HRESULT createEnumVariant(const std::vector<Variant>& items, Module* module,
                                     IEnumVARIANT** out);

}  // namespace com
