/*
 * Finds the stored format whose definition id an argument names, through the repository and format
 * cache of the call info. Failures thrown as VobError on the way are turned into rc and a null
 * format, so a caller of the lookup tests both.
 */
#include "builtins/format_lookup.h"

#include <string>

#include "vobcore/accessor_error.h"
#include "vobcore/impl/rep_interface.h"
#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "zemconv/map_cache_intf.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_field.h"

ZemCachedFmtPtr zemMpLookUpFormat(VobRc& rc, const ZemMpCallInfo& info, int32_t index) {
  // A literal at compile time is not converted yet.
  const ZemDcRef<ZemDcString> name(rc, info.values[index], ZemDcOptions::NO_TO_STRING);
  if (!name) return ZemCachedFmtPtr();
  try {
    ZemMapCacheIntf& cache = info.getMapCache();
    const VobId id = VobDataDefDomain::getInstance().parseId(name->getString().toUString());
    const VobCountRef<VobObject> object = cache.getRep().get(info.getScope(), id);
    const auto* def =
        static_cast<const VobDataDef*>(object->rttiCast(VobDataDef::rttiClassInfo(), nullptr));
    // def is null when the id names some other kind of object; the next line reads def, so badCast
    // is relied on to throw.
    if (def == nullptr) VobAccessorError::badCast(*object, VobDataDef::rttiClassInfo());
    return cache.getFormat(def->id(), nullptr);
  } catch (const VobError& error) {
    rc.setRc(static_cast<int32_t>(error.getReturnCode()), std::string(error.getErrorMessage()));
    return ZemCachedFmtPtr();
  }
}

void zemMpLockMdrPrefix(const ZemDcObjectRef& message) {
  ZemDcXmlField::setCanRedeclareMdrPfx(message, false);
}
