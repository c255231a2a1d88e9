// A field's value as a VARIANT and back (the field's Value property), and
// its bytes as a VARIANT array.
#pragma once

#include <functional>

#include "fields/native_field.h"
#include "frame/member_trace.h"
#include "server/module.h"

namespace zemxhf {

// Each writes its notes through the calling member's trace.
HRESULT readValue(const ZemField& field, VARIANT* value, MemberTrace& trc);
HRESULT readBytes(const ZemField& field, VARIANT* bytes, MemberTrace& trc);
// copyField copies another field object's value (the source property).
HRESULT writeValue(const ZemField& field, const VARIANT& argument,
                   const std::function<HRESULT(IUnknown*)>& copyField, MemberTrace& trc);

}  // namespace zemxhf
