// A field's value as a VARIANT and back (the field's Value property), and
// its bytes as a VARIANT array.
#pragma once

#include <functional>

#include "fields/native_field.h"
#include "server/module.h"

namespace zemxhf {

HRESULT readValue(const ZemField& field, VARIANT* value);
HRESULT readBytes(const ZemField& field, VARIANT* bytes);
// copyField copies another field object's value (the source property).
HRESULT writeValue(const ZemField& field, const VARIANT& argument,
                   const std::function<HRESULT(IUnknown*)>& copyField);

}  // namespace zemxhf
