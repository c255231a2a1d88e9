// Empty containers by cached format and by format name.
#include "factory/factory_support.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/raw_field.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {
using Opt = ZemDataCoreOptions;
}  // namespace

ZemDcObjectRef ZemDcMdr::createObject(VobRc& rc, const VobFastHeapRef& heap,
                                      const ZemCachedFmtPtr& format, uint32_t options) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (!format) ZemPtrUtils::raiseError(&format, '*');
  const VobDataDef& def = format->getDef();
  if (def.isRawDef())
    return ZemDcObjectRef(static_cast<ZemDcField*>(
        ZemDcRawField::create(def, heap, (options & Opt::ARRAY_ROOT) != 0, false)));
  zemFactoryNotBuilt(rc, "containers of XML document definitions");
  return ZemDcObjectRef();
}

ZemDcObjectRef ZemDcMdr::createObject(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                                      const VobUniString& nsUri, uint32_t options) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  const auto standalone = [&] {
    return ZemDcStandaloneXml::get().createObject(rc, heap, name, nsUri, options & ~Opt::RECORDS);
  };
  if (zemFactoryStandaloneOnly(options)) return standalone();
  try {
    return createObject(rc, heap, zemFactoryFormat(name), options);
  } catch (const VobError& error) {
    const uint32_t code = error.getReturnCode();
    if ((code == VOBRC_UNKNOWN_OBJECT || code == VOBRC_INVALID_IDSTR) &&
        (options & Opt::STANDALONE))
      return standalone();
    rc.setErrorObj(error);
    return ZemDcObjectRef();
  }
}
