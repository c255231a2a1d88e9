/*
 * Hands unescaping to the definition layer and recodes its failures, so callers see one return
 * code.
 */
#include "zempatt/definition_text.h"

#include "vobmf/data_def.h"
#include "zemutil/return_codes.h"

VobUniString& zemScanString(VobRc& rc, const std::u16string& text, VobUniString& out) {
  VobDataDef::scanString(rc, text, out);
  if (rc.isError()) rc.changeRc(static_cast<int32_t>(ZEMRC_CONVERSION_FAILED));
  return out;
}
