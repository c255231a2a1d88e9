// The map cache of the validation entries: it keeps nothing, so every
// request reads the repository and compiles anew, and it tells the
// function binding that it is no run-time cache (user function libraries
// are then built from their stored definitions instead of being loaded).
#pragma once
#include "zemconv/map_cache.h"

class ZemValidationCache final : public ZemMapCacheIntf {
 public:
  explicit ZemValidationCache(VobRepInterface& repository) : repository_(repository) {}

  ZemCachedMapPtr getMap(const VobId& id, const ZemMapCycle* chain, const VobMapDef* def) override;
  ZemCachedFmtPtr getFormat(const VobId& id, const VobDataDef* def) override;
  VobRepInterface& getRep() override { return repository_; }
  bool isRuntimeCache() override { return false; }

 private:
  VobRepInterface& repository_;
};
