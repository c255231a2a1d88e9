#include "compiler/compiler.h"
#include "functions/function.h"
#include "machine/vm.h"
#include "vobcore/impl/rep_interface.h"
#include "zemconv/map_cache_intf.h"

ZemMapCacheIntf& ZemMpCallInfo::getMapCache() const {
  if (compiler != nullptr) return compiler->getContext();
  // A binding outside both a compile and a run works over the process-wide cache.
  return vm != nullptr ? vm->getMapCache() : zemGetMapCache();
}

VobId ZemMpCallInfo::getScope() const {
  if (compiler != nullptr) return compiler->getScope();
  return vm != nullptr ? vm->getScope() : getMapCache().getRep().defaultNamespace();
}
