// Empty containers by cached format and by format name.
#include "factory/factory_support.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_array.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/raw_field.h"
#include "zemfmt/xml_doc_mdr.h"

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
  auto* doc = new ZemDcXmlDocMdr(rc, heap, format, options);
  ZemDcObjectRef made(static_cast<ZemDcField*>(doc));
  if (rc.isError()) return ZemDcObjectRef();
  if (options & Opt::ARRAY_ROOT) {
    auto* id = new ZemDcXmlId(doc->getRoot()->getId());
    return ZemDcObjectRef(static_cast<ZemDcField*>(new ZemDcXmlElemArrayRoot(id, doc)));
  }
  doc->getRoot()->createElement(rc);
  if (rc.isError()) return ZemDcObjectRef();
  if (options & Opt::ROOT_ELEMENT) return ZemDcObjectRef(static_cast<ZemDcField*>(doc->getRoot()));
  return made;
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
