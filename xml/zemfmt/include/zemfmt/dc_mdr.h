// ZemDcMdr: the record library's container factory. So far it validates
// definitions for the format cache; parsing and creating by format name
// follow with the record engine's groups and primitives.
#pragma once
#include "vobmf/data_def.h"
#include "vobutil/rc.h"
#include "zemmdr_export.h"

class ZemCachedFmtData;

class ZEMMDR_EXPORT ZemDcMdr {
 public:
  // The process-wide factory.
  static ZemDcMdr& get();

  // Validates the definition and returns its prepared data (owned by the
  // caller). Failures go to rc, null returned; internal errors are raised.
  ZemCachedFmtData* validate(VobRc& rc, const VobDataDef& def);
};
