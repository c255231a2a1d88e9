#include "validation_cache.h"

#include "vobcore/accessor_error.h"
#include "vobcore/impl/rep_interface.h"
#include "vobmf/data_def.h"
#include "vobmf/map_def.h"

namespace {

// The given definition, else the repository's object of the identifier as
// a T (another kind raises the bad cast); pinned either way.
template <typename T>
VobCountRef<VobObject> pinned(VobRepInterface& repository, const VobId& id, const T* def) {
  VobCountRef<VobObject> object =
      def != nullptr ? VobCountRef<VobObject>(const_cast<T*>(def)) : repository.get(id);
  if (vobPtrCast<T>(object.get()) == nullptr)
    VobAccessorError::badCast(*object, T::rttiClassInfo());
  object->pin();
  return object;
}

}  // namespace

ZemCachedMapPtr ZemValidationCache::getMap(const VobId& id, const ZemMapCycle* chain,
                                           const VobMapDef* def) {
  const VobCountRef<VobObject> object = pinned(repository_, id, def);
  return ZemCachedMapPtr(new ZemCachedMap(*vobPtrCast<VobMapDef>(object.get()), *this, chain));
}

ZemCachedFmtPtr ZemValidationCache::getFormat(const VobId& id, const VobDataDef* def) {
  const VobCountRef<VobObject> object = pinned(repository_, id, def);
  return ZemCachedFmtPtr(new ZemCachedFmt(*vobPtrCast<VobDataDef>(object.get())));
}
