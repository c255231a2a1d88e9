// Views of an object as one interface for the assignments. A view that
// cannot be made reports the conversion's own failure, or the given code
// and message when the conversion found nothing to report.
#pragma once
#include "../core/rc_set.h"
#include "zemdata/object.h"

template <typename T>
ZemDcRef<T> zemDcView(VobRc& rc, const ZemDcObjectRef& object, uint32_t options, uint32_t code,
                      const char* message) {
  ZemDcRef<T> view(rc, object, options);
  if (!view && rc.isOk()) zemDcSetRc(rc, code, message);
  return view;
}
