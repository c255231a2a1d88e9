// ZemFormatHandling: the door through which the system parses, formats and
// checks record messages. Each call builds its own actor and destroys it
// before returning.
#pragma once
#include "vobmf/data_def.h"
#include "zemmdr_export.h"

class ZemCachedFmtData;

class ZEMMDR_EXPORT ZemFormatHandling {
 public:
  // Checks a record format definition; the first problem raises. The
  // prepared data of a record definition is null.
  static ZemCachedFmtData* validate(const VobDataDef& def);
};
