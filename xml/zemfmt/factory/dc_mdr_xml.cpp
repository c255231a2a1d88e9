// Writing XML, and the requests that belong to XML document definitions.
#include "factory/factory_support.h"
#include "vobutil/trace_stream.h"
#include "zemdom/node_writer.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/raw_assignments.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

void ZemDcMdr::writeXml(const XERCES_CPP_NAMESPACE::DOMNode* node, const VobUniString& formatName,
                        ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) {
  VOB_TRACE_ENTRY(<< "zemWriteNode options(" << options << ") ");
  if (formatName.empty()) {
    zemWriteNodeImpl(node, out, options, &encoding);
    return;
  }
  const ZemCachedFmtPtr format = zemFactoryFormat(formatName);
  if (format->getDef().typeId() != VOB_DEF_XML_DOC)
    zemThrow(ZEMRC_INVALID_TYPEID, "ZEMRC_INVALID_TYPEID", ZEMOP_CORE, "ZEMOP_CORE",
             "Definition should be XmlDocument.", 0, __LINE__, "zemWriteNode", "$Revision: 1.1 $",
             "zemdata/zemdcmdr", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  zemWriteNodeImpl(static_cast<const VobXmlDocDef&>(format->getDef()), node, out, options,
                   &encoding);
}

ZemRef<ZemDcAssignment> ZemDcMdr::getXmlFromRawAssignment(VobRc& rc,
                                                          const ZemRef<ZemDcDefinition>& target,
                                                          const ZemRef<ZemDcDefinition>& source,
                                                          uint32_t options) {
  return ZemDcXmlFromRawAssignment::get(rc, target, source, options);
}

ZemRef<ZemDcAssignment> ZemDcMdr::getRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                   const ZemRef<ZemDcDefinition>& source,
                                                   uint32_t options) {
  return ZemDcRawAssignment::get(rc, target, source, options);
}
