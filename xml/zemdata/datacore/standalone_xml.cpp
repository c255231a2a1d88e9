// The built-in data core: standalone XML documents parsed, created and
// written without a stored definition. Everything that needs the record
// library is refused with 20020.
#include <new>

#include "vobutil/pool_ctrl.h"
#include "vobutil/trace_stream.h"
#include "zemdata/conversion.h"
#include "zemdata/data_core.h"
#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_array.h"
#include "zemdom/node_writer.h"
#include "zemutil/allocation.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

constexpr const char* kNotAvailable = "MDR support is not available.";

// For calls that cannot report through a return code: throws with the same code and text that
// checkOpt stores in its rc.
[[noreturn]] void raiseNotAvailable() {
  VobRc rc;
  rc.setRc(static_cast<int32_t>(ZEMRC_MDR_NOT_AVAILABLE), std::string(kNotAvailable));
  zemThrowRcCore(rc);
}

// The object base is reached by way of ZemDcField. The other objects returned below are converted
// along the same path.
ZemDcObjectRef asObject(ZemDcXmlDocStandalone* doc) {
  return ZemDcObjectRef(static_cast<ZemDcField*>(doc));
}

}  // namespace

ZemDcStandaloneXml::~ZemDcStandaloneXml() = default;

// One instance serves the process, created on the first call. ZemDataCore::get hands out this same
// object when no record library was bound, so callers may compare addresses.
ZemDcStandaloneXml& ZemDcStandaloneXml::get() {
  return vobPoolGet<ZemDcStandaloneXml>(g_ctrl, g_lock, g_list, [] {
    return new (zemOperatorNew(sizeof(ZemDcStandaloneXml))) ZemDcStandaloneXml();
  });
}

// The gate for parse and createObject: a request without the STANDALONE bit is refused by a false
// result and a filled rc, not by an exception.
bool ZemDcStandaloneXml::checkOpt(VobRc& rc, uint32_t options) {
  if (options & ZemDataCoreOptions::STANDALONE) return true;
  // Setting the message drops an error object attached to rc.
  rc.setRc(static_cast<int32_t>(ZEMRC_MDR_NOT_AVAILABLE), std::string(kNotAvailable));
  return false;
}

ZemDcObjectRef ZemDcStandaloneXml::parse(VobRc& rc, const VobFastHeapRef& heap, VobUniString& name,
                                         const ZemDataBuffer& data, const ZemEncoding& encoding,
                                         std::ostream*, uint32_t options,
                                         ZemEncoding* usedEncoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (!checkOpt(rc, options)) return ZemDcObjectRef();
  // Cleared only after the option check, so a refused request leaves the caller's name untouched.
  name = VobUniString();
  ZemDcObjectRef doc =
      asObject(new ZemDcXmlDocStandalone(rc, heap, data.getBuffer(), data.getDataLen(),
                                         encoding.getCodePage(), options, usedEncoding));
  // The constructor reports failure through rc, so the new object exists even then. It is already
  // held by doc, and returning the empty reference lets that hold go.
  if (rc.getRc() != 0) return ZemDcObjectRef();
  return doc;
}

ZemDcObjectRef ZemDcStandaloneXml::createObject(VobRc& rc, const VobFastHeapRef& heap,
                                                VobUniString& name, const VobUniString& nsUri,
                                                uint32_t options) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  // As in parse, refusal comes before the name is changed.
  if (!checkOpt(rc, options)) return ZemDcObjectRef();
  const bool namespaces = !(options & ZemDataCoreOptions::NO_NAMESPACES);
  // Must be built before name is cleared below, because name brings in the root element's name and
  // is then handed back empty.
  ZemDcXmlName rootName(name, namespaces);
  // With NO_NAMESPACES the given nsUri is ignored.
  if (namespaces) rootName.setUri(ZemDcUri(nsUri));
  name = VobUniString();
  // The plain pointer is kept beside the reference because the root is needed later through the
  // document's own type.
  auto* made = new ZemDcXmlDocStandalone(rc, heap, rootName, options);
  ZemDcObjectRef doc = asObject(made);
  if (rc.getRc() != 0) return ZemDcObjectRef();
  // Tested before ROOT_ELEMENT, so when both bits are set the caller gets the array root. With
  // neither, the document itself is returned.
  if (options & ZemDataCoreOptions::ARRAY_ROOT) {
    // The document's own root name: the document settles its namespace.
    const ZemDcXmlName& settled = made->getRoot()->getId().getName();
    auto* id = new ZemDcXmlId(ZemDcXmlId::ID_ELEM, settled, -1);
    return ZemDcObjectRef(static_cast<ZemDcField*>(new ZemDcXmlElemArrayRoot(id, made)));
  }
  if (options & ZemDataCoreOptions::ROOT_ELEMENT)
    return ZemDcObjectRef(static_cast<ZemDcField*>(made->getRoot()));
  return doc;
}

void ZemDcStandaloneXml::writeXml(const XERCES_CPP_NAMESPACE::DOMNode* node,
                                  const VobUniString& formatName, ZemDataBuffer& out,
                                  const ZemEncoding& encoding, uint32_t options) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  // A format name is refused by throwing, since this method has no rc to fill. Only an empty name
  // reaches the node writer.
  if (!formatName.empty()) raiseNotAvailable();
  zemWriteNodeImpl(node, out, options, &encoding);
}

// Throws although a VobRc is passed in, and leaves that rc untouched; a caller has to catch the
// error rather than test the code. The next two methods do the same.
ZemRef<ZemDcAssignment> ZemDcStandaloneXml::getXmlFromRawAssignment(VobRc&,
                                                                    const ZemRef<ZemDcDefinition>&,
                                                                    const ZemRef<ZemDcDefinition>&,
                                                                    uint32_t) {
  raiseNotAvailable();
}

ZemRef<ZemDcAssignment> ZemDcStandaloneXml::getRawAssignment(VobRc&, const ZemRef<ZemDcDefinition>&,
                                                             const ZemRef<ZemDcDefinition>&,
                                                             uint32_t) {
  raiseNotAvailable();
}

ZemRef<ZemDcDefinition> ZemDcStandaloneXml::getUnionMemberDef(const ZemDcXmlUnionMember&) {
  raiseNotAvailable();
}
