// Parsing by cached format and by format name.
#include "factory/factory_support.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/stored_error.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {
using Opt = ZemDataCoreOptions;
}  // namespace

ZemDcObjectRef ZemDcMdr::parse(VobRc& rc, const VobFastHeapRef& heap, const ZemCachedFmtPtr& format,
                               const ZemDataBuffer& data, const ZemEncoding& encoding,
                               std::ostream* log, uint32_t options, ZemEncoding* usedEncoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (!format) {
    VobUniString none;
    return ZemDcStandaloneXml::get().parse(rc, heap, none, data, encoding, log, options,
                                           usedEncoding);
  }
  try {
    const VobDataDef& def = format->getDef();
    if (def.typeId() == VOB_DEF_XML_DOC) {
      zemFactoryNotBuilt(rc, "containers of XML document definitions");
      return ZemDcObjectRef();
    }
    // The caller's options are for the XML side; records parse with none.
    return ZemFormatHandling::parse(format, data, encoding, log, 0, heap, usedEncoding);
  } catch (const VobErrorFull& error) {
    zemStoreFullError(rc, error);
    return ZemDcObjectRef();
  }
}

ZemDcObjectRef ZemDcMdr::parse(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                               const ZemDataBuffer& data, const ZemEncoding& encoding,
                               std::ostream* log, uint32_t options, ZemEncoding* usedEncoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  ZemDcStandaloneXml& standalone = ZemDcStandaloneXml::get();
  if (zemFactoryStandaloneOnly(options)) {
    name = VobUniString();
    return standalone.parse(rc, heap, name, data, encoding, log, options, usedEncoding);
  }
  name = VobUniString(name.trimWs().toUString());
  if (!name.empty()) {
    try {
      return parse(rc, heap, zemFactoryFormat(name), data, encoding, log, options, usedEncoding);
    } catch (const VobError& error) {
      rc.setErrorObj(error);
      if (!(options & Opt::RECORDS) || error.getReturnCode() != VOBRC_UNKNOWN_OBJECT)
        return ZemDcObjectRef();
    }
  } else if (!(options & Opt::RECORDS)) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FORMAT_NAME),
             std::string("Empty formatName passed."));
    return ZemDcObjectRef();
  }
  // Recognising the format from the message needs the message recogniser;
  // until it exists only the standalone fallback is offered.
  if (!(options & Opt::STANDALONE)) {
    if (name.empty()) zemFactoryNotBuilt(rc, "recognising the format of a message");
    return ZemDcObjectRef();
  }
  rc.setOk();
  name = VobUniString();
  return standalone.parse(rc, heap, name, data, encoding, log, options, usedEncoding);
}
