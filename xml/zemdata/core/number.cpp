/*
 * Casts numbers, with integers answering for their own id first.
 */
#include "zemdata/number.h"

void* ZemDcNumber::cast(ZemDcTypeId id) { return zemDcCastComparableValue(this, id); }

void* ZemDcInteger::cast(ZemDcTypeId id) {
  return id == ZEMDC_INTEGER ? this : ZemDcNumber::cast(id);
}
