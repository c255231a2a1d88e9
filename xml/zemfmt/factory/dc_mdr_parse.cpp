// Parsing by cached format and by format name.
#include "factory/factory_support.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/msg_recognizer.h"
#include "zemfmt/stored_error.h"
#include "zemfmt/xml_doc_mdr.h"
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
      auto* doc = new ZemDcXmlDocMdr(rc, format, data.getBuffer(), data.getDataLen(),
                                     encoding.getCodePage(), options, usedEncoding);
      ZemDcObjectRef made(static_cast<ZemDcField*>(doc));
      if (rc.isError()) return ZemDcObjectRef();
      if (options & Opt::ROOT_ELEMENT)
        return ZemDcObjectRef(static_cast<ZemDcField*>(doc->getRoot()));
      return made;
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
  ZemMsgRecognizer recognizer;
  const ZemMsgRecognizer::RecState state =
      recognizer.recognize(data.getBuffer(), data.getDataLen());
  // A named format that is missing keeps its error unless the message is
  // standalone XML that may be read without one.
  if (!name.empty() &&
      (state == ZemMsgRecognizer::REC_NOT_XML ||
       (state == ZemMsgRecognizer::REC_NO_DEFINITION && !(options & Opt::STANDALONE))))
    return ZemDcObjectRef();
  rc.setOk();
  if (state == ZemMsgRecognizer::REC_FOUND) {
    try {
      name = VobUniString(recognizer.getDataDefId().toString());
      const ZemCachedFmtPtr format = zemFactoryFormat(name);
      name = ZemMdrUtils::getMessageDescriptorName(format->getDef());
      return parse(rc, heap, format, data, encoding, log, options, usedEncoding);
    } catch (const VobError& error) {
      rc.setErrorObj(error);
      return ZemDcObjectRef();
    }
  }
  if (options & Opt::STANDALONE) {
    name = VobUniString();
    return standalone.parse(rc, heap, name, data, encoding, log, options, usedEncoding);
  }
  if (state == ZemMsgRecognizer::REC_NO_DEFINITION)
    rc.setRc(static_cast<int32_t>(VOBRC_UNKNOWN_OBJECT), std::string("Could not find format."));
  else
    rc.setRc(static_cast<int32_t>(ZEMRC_PARSE_ERROR), std::string("XML is not well-formed."));
  return ZemDcObjectRef();
}
