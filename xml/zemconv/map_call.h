// The built-in "map": runs another stored map on a value. Loading checks
// the chain of maps in progress, so a map never calls itself, directly or
// through others.
#pragma once
#include "functions/signed_func.h"
#include "zemconv/map_cache.h"

class ZemMap;

// The callable of one bound map call: holds the called map.
class ZemMpMapCall : public ZemMpSignedCallable {
 public:
  // Binds: at compile time (a literal name) through the compiler's cache,
  // at run time through the process-wide cache. Failures go to rc.
  ZemMpMapCall(VobRc& rc, ZemMpCallInfo& info);

  // Loads the map of that name unless it is already in the chain.
  void load(VobRc& rc, const VobUniString& name, ZemMapCacheIntf& cache, const ZemMap* calling,
            const ZemMapCycle* chain);
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  ZemDcObjectRef convertOne(ZemMpVm& vm, const ZemDcObjectRef& value) const;

  ZemCachedMapPtr map_;
};

class ZemMpMapFunc : public ZemMpSignedFunc {
 public:
  ZemMpMapFunc();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
};
