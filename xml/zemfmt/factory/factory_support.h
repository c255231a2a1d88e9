// What the factory's requests share: the cached format of a name.
#pragma once
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/data_core.h"
#include "zemfmt/cached_fmt.h"

// The cached format named by the text; repository errors are raised.
ZemCachedFmtPtr zemFactoryFormat(const VobUniString& name);

// Standalone XML asked for and records not: no definition is consulted.
inline bool zemFactoryStandaloneOnly(uint32_t options) {
  return (options & ZemDataCoreOptions::SUPPORT_MASK) == ZemDataCoreOptions::STANDALONE;
}
