// ZemXmlParser: option check, encoding, error conversion and entities.
#include "zemdom/xml_parser.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include "vobdom/dom_error_text.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/uni_texts.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "writer/encoding_names.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr XMLCh kBufferId[] = u"zemParseDoc";
// One element because C++ has no empty arrays; resolveEntity passes it with length 0, so the byte
// is not read.
constexpr XMLByte kNoBytes[] = {0};

[[noreturn]] void raiseParseFailure(uint32_t options, const std::string& message) {
  zemThrowCoreImpl((options & ZEM_PARSE_FORMAT_ERRORS) ? ZEMRC_FORMAT_ERROR : ZEMRC_PARSE_ERROR,
                   message);
}

}  // namespace

// The source position stored in the error is the one in this function, whichever caller raised it,
// so callers must tell their cases apart by code and message.
void zemThrowCoreImpl(uint32_t returnCode, const std::string& msg) {
  VOB_TRACE_ENTRY(<< "returnCode(" << returnCode << ") msg(" << msg << ") ");
  zemThrow(returnCode, zemGetRcName(returnCode), VOB_RC(ZEMOP_CORE), msg.c_str(), 0, __LINE__,
           "zemThrowCoreImpl", "$Revision: 1.1 $", "zemdom/zemxpars", zemBuildDate(), nullptr,
           VobError::ERROR, 0, nullptr);
}

// The base class arguments are evaluated before m_attrMap and m_elements are set, so updateOpt and
// updateEnc must not use them. A refused option word raises here, before the caller's tables are
// cleared.
ZemXmlParser::ZemXmlParser(uint32_t options, const char* encoding, ZemAttrMap* attrMap,
                           ZemElementList* elements, xercesc::XMLGrammarPool* grammarPool)
    : VobXmlParser(updateOpt(options), updateEnc(encoding), grammarPool),
      m_attrMap(attrMap),
      m_elements(elements) {
  if (m_attrMap) m_attrMap->clear();
  if (m_elements) m_elements->clear();
}

ZemXmlParser::~ZemXmlParser() = default;

uint32_t ZemXmlParser::updateOpt(uint32_t options) {
  VOB_TRACE_ENTRY(<< "opt(" << options << ") ");
  // One bit outside the allowed mask refuses the whole word; nothing is masked off silently.
  if (options & ~ZEM_PARSE_ALLOWED)
    zemThrowCoreImpl(ZEMRC_INVALID_OPTIONS, ZEM_INVALID_OPTIONS_TEXT);
  const uint32_t result = options | ZEM_PARSE_ALWAYS;
  if (trc.entryTraced()) trc.os(__LINE__) << "Return - " << result << std::flush;
  return result;
}

const char* ZemXmlParser::updateEnc(const char* encoding) { return encoding ? encoding : ""; }

xercesc::DOMDocument* ZemXmlParser::parse(const void* data, uint32_t length, ZemXmlSchema** schema,
                                          ZemEncoding* docEncoding) {
  const uint32_t options = getOpt();
  // Xerces exceptions become errors with a return code unless raw errors are asked for; the bare
  // throw then keeps the original exception type. Exceptions of other types pass through
  // unchanged.
  try {
    parseImpl(data, length, schema);
  } catch (const xercesc::SAXParseException& e) {
    if (options & ZEM_PARSE_RAW_ERRORS) throw;
    raiseParseFailure(options, vobGetErrorMsg(e));
  } catch (const xercesc::XMLException& e) {
    if (options & ZEM_PARSE_RAW_ERRORS) throw;
    raiseParseFailure(options, vobGetErrorMsg(e));
  } catch (const xercesc::DOMException& e) {
    if (options & ZEM_PARSE_RAW_ERRORS) throw;
    raiseParseFailure(options, vobGetErrorMsg(e));
  }
  // Reached only after a successful parse, so on failure the caller's encoding keeps its old
  // value.
  if (docEncoding)
    *docEncoding =
        zemEncodingFromName(vobToMbcs(getEnc().c_str(), VOB_NUL_TERMINATED, false), false);
  // Takes the document out of the parser, which is about to be destroyed in zemParseDocImpl. The
  // caller must release it.
  return detachDocument();
}

void ZemXmlParser::parseImpl(const void* data, uint32_t length, ZemXmlSchema**) {
  // The last argument leaves the buffer with the caller, so data must stay valid until the parse
  // returns.
  xercesc::MemBufInputSource source(static_cast<const XMLByte*>(data), length, kBufferId, false);
  setDocumentBytes({static_cast<const char*>(data), length});
  VobXmlParser::parse(source);
}

// Returning null would make Xerces open the system id itself. An empty source in its place keeps
// external DTDs and entities from being read, and they count as having no content. Xerces takes
// ownership of the returned source, hence the plain new.
xercesc::InputSource* ZemXmlParser::resolveEntity(xercesc::XMLResourceIdentifier* resource) {
  auto* source = new xercesc::MemBufInputSource(kNoBytes, 0, resource->getSystemId(), false);
  source->setEncoding(VobUni::s_utf8);
  return source;
}

xercesc::DOMDocument* zemParseDocImpl(const void* data, uint32_t length, uint32_t options,
                                      const char* encoding, ZemAttrMap* attrMap,
                                      ZemElementList* elements, ZemXmlSchema** schema,
                                      ZemEncoding* docEncoding) {
  VOB_TRACE_ENTRY(<< "");
  // Must precede the parser, whose Xerces base can be used only after the library is initialised.
  zemDomInit();
  ZemXmlParser parser(options, encoding, attrMap, elements);
  xercesc::DOMDocument* document = parser.parse(data, length, schema, docEncoding);
  if (trc.entryTraced())
    trc.os(__LINE__) << "Return - " << static_cast<const xercesc::DOMNode*>(document) << std::flush;
  return document;
}
