/*
 * Finds the running map's namespace, else the default one of the machine's own or the process-wide
 * cache.
 */
#include "machine/vm.h"
#include "vobcore/impl/rep_interface.h"
#include "zemconv/map_cache_intf.h"

VobId ZemMpVm::getScope() const {
  if (const ZemMpMapContext* map = getMap()) return map->getScope();
  return getMapCache().getRep().defaultNamespace();
}

ZemMapCacheIntf& ZemMpVm::getMapCache() const {
  return cache_ != nullptr ? *cache_ : zemGetMapCache();
}
