/*
 * Checks the components first and creates the value only when rc shows no error, so a refused
 * combination is never built.
 */
#include "builtins/date_time_value.h"

ZemDcObjectRef zemMpNewDateTime(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId kind,
                                const ZemDcGComponents& components,
                                const ZemDcRef<ZemDcTimeZone>& zone) {
  ZemDcGBase::validate(rc, kind, components);
  if (rc.isError()) return ZemDcObjectRef();
  return zemDcCreateDateTime(heap, components, zone, kind);
}
