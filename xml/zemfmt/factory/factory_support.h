// What the factory's requests share: the cached format of a name and the
// report of what this library does not build yet.
#pragma once
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/data_core.h"
#include "zemfmt/cached_fmt.h"

// The cached format named by the text; repository errors are raised.
ZemCachedFmtPtr zemFactoryFormat(const VobUniString& name);

// 20315 "Unsupported feature: <what>." in rc.
void zemFactoryNotBuilt(VobRc& rc, const char* what);
// The same, raised.
[[noreturn]] void zemFactoryRaiseNotBuilt(const char* what);

// Standalone XML asked for and records not: no definition is consulted.
inline bool zemFactoryStandaloneOnly(uint32_t options) {
  return (options & ZemDataCoreOptions::SUPPORT_MASK) == ZemDataCoreOptions::STANDALONE;
}
