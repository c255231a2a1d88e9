// Where compiles and runs of the map language get compiled maps, prepared
// formats and the repository. The map language knows the cache only by this
// interface; the process-wide cache and its entries are the conversion
// engine's (zemconv/map_cache.h).
#pragma once

#include "vobcore/id.h"
#include "zemconv_export.h"
#include "zemfmt/cached_fmt.h"
#include "zemutil/ref_count.h"

class VobRepInterface;
class VobMapDef;
class VobDataDef;
class ZemMapCycle;
class ZemCachedMap;

using ZemCachedMapPtr = ZemTSRefCountPtr<ZemCachedMap>;

class ZEMCONV_EXPORT ZemMapCacheIntf {
 public:
  ZemMapCacheIntf() = default;
  ZemMapCacheIntf(const ZemMapCacheIntf&) {}
  ZemMapCacheIntf& operator=(const ZemMapCacheIntf&) { return *this; }

  // The compiled map of an identifier (relative or absolute). `chain` is
  // the chain of maps in progress (null for a top-level request); `def`,
  // when given, is the map definition to compile on a miss.
  virtual ZemCachedMapPtr getMap(const VobId& id, const ZemMapCycle* chain,
                                 const VobMapDef* def) = 0;
  // The prepared format of a message-format definition.
  virtual ZemCachedFmtPtr getFormat(const VobId& id, const VobDataDef* def) = 0;
  virtual VobRepInterface& getRep() = 0;
  virtual void clearCache() {}
  // True for the process-wide cache, false for one that keeps nothing.
  virtual bool isRuntimeCache() = 0;

 protected:
  // Never deleted through the interface.
  ~ZemMapCacheIntf() = default;
};

// The process-wide cache (made by the conversion engine on first use):
// what a compile or run that was handed no cache works over.
ZEMCONV_EXPORT ZemMapCacheIntf& zemGetMapCache();
