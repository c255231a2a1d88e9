// The document type declaration of a DTD definition: its qualified
// document name, its external DTD entity's public id and name, and its
// internal DTD as internal subset.
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>

#include <memory>

#include "vobdom/dom_writer.h"
#include "vobmf/xml_entity_def.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

// Empty text counts as blank too.
bool blank(const std::u16string& text) {
  return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

// The pointer points into the argument, so the string must outlive its use. Null marks the
// identifier as absent.
const XMLCh* orNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

// A node that belongs to no document takes its internal subset only
// through the implementation's own setter.
struct InternalSubset : xercesc::DOMDocumentTypeImpl {
  static void set(xercesc::DOMDocumentType* type, const XMLCh* subset) {
    // The setter is not public; naming it through the derived struct gives access, and the pointer
    // can then be applied to a base object. The cast below needs a node made by Xerces' own
    // implementation.
    auto setter = &InternalSubset::setInternalSubset;
    (static_cast<xercesc::DOMDocumentTypeImpl*>(type)->*setter)(subset);
  }
};

}  // namespace

// The node belongs to no document, so the caller has to release it.
xercesc::DOMDocumentType* zemMakeDocTypeDecl(const VobXmlDocDef& def) {
  VOB_TRACE_ENTRY(<< "");
  std::u16string name = def.getQDocName();
  if (name.empty()) name = u"noname";
  std::u16string publicId;
  std::u16string systemId;
  if (def.externalDtd().hasValue()) {
    VobCountRef<VobObject> object = def.externalDtd().value().get();
    if (const auto* entity = vobPtrCast<VobXmlEntityDef>(object.get())) {
      publicId = zemTextOf(entity->publicId());
      // The system identifier is the entity's name, not a location. If the reference gives no
      // entity, both identifiers stay empty and are passed as null.
      systemId = entity->name();
    }
  }
  xercesc::DOMImplementation* dom = xercesc::DOMImplementation::getImplementation();
  xercesc::DOMDocumentType* type =
      dom->createDocumentType(name.c_str(), orNull(publicId), orNull(systemId));
  if (!blank(zemTextOf(def.internalDtd())))
    InternalSubset::set(type, def.internalDtd().value().c_str());
  return type;
}

void zemGetDocTypeString(std::string& out, const VobXmlDocDef& def, const char* encoding) {
  VOB_TRACE_ENTRY(<< "encoding(" << vobTraceStr(encoding) << ") ");
  xercesc::DOMDocumentType* type = zemMakeDocTypeDecl(def);
  // The text is a copy, so the node can be released before anything below raises.
  const std::u16string text = vobMakeDocTypeDecl(type);
  type->release();
  xercesc::XMLTransService::Codes code = xercesc::XMLTransService::Ok;
  // A null or empty encoding means UTF-8. Widening char by char suits encoding names, which are
  // ASCII.
  const std::u16string name(encoding && *encoding
                                ? std::u16string(encoding, encoding + strlen(encoding))
                                : std::u16string(u"UTF-8"));
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(
      xercesc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name.c_str(), code, 4096));
  if (!transcoder || code != xercesc::XMLTransService::Ok)
    zemThrow(ZEMRC_PARSE_ERROR, zemGetRcName(ZEMRC_PARSE_ERROR), ZEMOP_CORE, "ZEMOP_CORE",
             (std::string("Unsupported encoding: ") + (encoding ? encoding : "")).c_str(), 0,
             __LINE__, "getDocTypeString", "$Revision: 1.1 $", "zemdom/zemxwrit", zemBuildDate(),
             nullptr, VobError::ERROR, 0, nullptr);
  // Cleared only once a transcoder exists, so an unsupported encoding leaves the caller's string
  // as it was.
  out.clear();
  XMLByte bytes[4096];
  // Converts in pieces of up to 4096 bytes. In UTF-16 a piece holds at most 2048 units, so 5000
  // units take at least three rounds. Characters the encoding lacks are replaced, not raised as
  // errors.
  for (XMLSize_t done = 0; done < text.size();) {
    XMLSize_t eaten = 0;
    const XMLSize_t made =
        transcoder->transcodeTo(text.data() + done, text.size() - done, bytes, sizeof bytes, eaten,
                                xercesc::XMLTranscoder::UnRep_RepChar);
    // No progress would repeat forever, so it ends the loop.
    if (eaten == 0) break;
    out.append(reinterpret_cast<const char*>(bytes), made);
    done += eaten;
  }
}
