#include "zemfmt/dc_mdr.h"

#include <new>

#include "factory/factory_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/trace_stream.h"
#include "zemdata/conversion.h"
#include "zemdata/xml_doc.h"
#include "zemfmt/def_text.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/stored_error.h"
#include "zemfmt/xml_format_handling.h"
#include "zemutil/allocation.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

}  // namespace

ZemCachedFmtPtr zemFactoryFormat(const VobUniString& name) {
  return zemGetFmtCache().getFormat(VobDataDefDomain::getInstance().parseId(name.toUString()),
                                    nullptr);
}

ZemDcMdr::~ZemDcMdr() = default;

ZemDcMdr& ZemDcMdr::get() {
  return vobPoolGet<ZemDcMdr>(g_ctrl, g_lock, g_list,
                              [] { return new (zemOperatorNew(sizeof(ZemDcMdr))) ZemDcMdr(); });
}

ZemDataCore* zemGetDcMdr() {
  // Nothing may leave a function looked up by name.
  try {
    return &ZemDcMdr::get();
  } catch (...) {
    return nullptr;
  }
}

ZemCachedFmtData* ZemDcMdr::validate(VobRc& rc, const VobDataDef& def) {
  VOB_TRACE_ENTRY(<< "Def(" << zemDefText(def) << ") ");
  try {
    if (def.isRawDef()) return ZemFormatHandling::validate(def);
    return ZemXmlFormatHandling::validate(vobRefCast<VobXmlDocDef>(const_cast<VobDataDef&>(def)));
  } catch (const VobErrorFull& error) {
    zemStoreFullError(rc, error);
    return nullptr;
  }
}

const ZemDcComplexType& ZemDcMdr::getType(const VobDataDef& def) {
  if (def.typeId() == VOB_DEF_XML_DOC) return ZemDcXmlDoc::getDocComplexType();
  const ZemDcRawFieldType* type = ZemDcRawFieldType::getType(def);
  if (!type) ZemPtrUtils::raiseError(&type, '>');
  return type->getComplexType();
}
