/*
 * Validates a definition and returns the data prepared for it, which the caller must delete. Raw
 * definitions and XML documents go to separate handlers, and a failure comes back as null with rc
 * filled in.
 */
#include "zemfmt/dc_mdr.h"

#include "vobmf/xml_doc_def.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/xml_format_handling.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

ZemDcMdr& ZemDcMdr::get() {
  static ZemDcMdr factory;
  return factory;
}

ZemCachedFmtData* ZemDcMdr::validate(VobRc& rc, const VobDataDef& def) {
  VOB_TRACE_ENTRY(<< "Def(" << def.print() << ") ");
  try {
    if (def.isRawDef()) return ZemFormatHandling::validate(def);
    return ZemXmlFormatHandling::validate(
        vobRefCast<VobXmlDocDef>(const_cast<VobDataDef&>(def)));
  } catch (const VobErrorFull& error) {
    // An internal error is not a verdict on the definition, so it travels on as an exception.
    if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) throw;
    if (rc.type() == VobRc::NULL_RC)
      rc.setRc(static_cast<int32_t>(error.getReturnCode()));
    else
      rc.setRc(static_cast<int32_t>(error.getReturnCode()), error.getErrString());
    return nullptr;
  }
}
