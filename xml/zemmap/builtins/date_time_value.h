// A date or time value of one kind made from its components, checked as
// that kind; shared by the built-in constructors and the value types.
#pragma once
#include "zemdata/date_time.h"

// The value of the kind (25 to 32) on the heap, or NOTHING with the
// component check's 20210 in rc.
ZemDcObjectRef zemMpNewDateTime(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId kind,
                                const ZemDcGComponents& components,
                                const ZemDcRef<ZemDcTimeZone>& zone);
