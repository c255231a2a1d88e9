#include "compiler/compiler.h"
#include "functions/function.h"
#include "machine/vm.h"
#include "vobcore/impl/rep_interface.h"
#include "zemconv/map_cache_intf.h"

ZemMapCacheIntf& ZemMpCallInfo::getMapCache() const {
  return compiler != nullptr ? compiler->getContext() : zemGetMapCache();
}

VobId ZemMpCallInfo::getScope() const {
  if (compiler != nullptr) return compiler->getScope();
  return vm != nullptr ? vm->getScope() : zemGetMapCache().getRep().defaultNamespace();
}
