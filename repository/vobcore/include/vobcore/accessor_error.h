// The cast error of the typed accessors and references: the object found is
// not of the class the caller wants.
#pragma once

#include "vobcore_export.h"

class VobRttiBase;
class VobTypeInfo;

class VOBCORE_EXPORT VobAccessorError {
 public:
  // Raises VOBRC_BAD_CAST naming the object's own class, then the wanted one.
  [[noreturn]] static void badCast(const VobRttiBase& object, const VobTypeInfo& wanted);
};
