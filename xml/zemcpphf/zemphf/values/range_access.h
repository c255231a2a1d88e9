// Conversions between ZemRange and the XML core's ZemUtRange.
#pragma once

#include "zemdom/schema_util.h"
#include "zemphf/zem_range.h"

class ZemRangeAccess {
 public:
  static ZemRange fromUt(const ZemUtRange& range) { return ZemRange(range); }
  static ZemUtRange toUt(const ZemRange& range) { return range; }
};
