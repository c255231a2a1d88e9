/*
 * Decides whether a buffer holds an XML Schema document or a DTD, and works out a namespace prefix
 * for a schema. parse() runs the Xerces parser in one of two modes: as a document, where the
 * root's start tag settles the matter, or as a DTD, pulled into a small stub document through
 * resolveEntity(). The handlers do not return a verdict; they record it in m_stopped, m_result,
 * m_error and m_refusal, which parse() turns into an exception at the end. Handlers pass their
 * events on to the base parser as well.
 */
#include "schema_recognizer.h"

#include <algorithm>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "vobdom/xml_parser.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// Thrown by a handler to end the parse at once; the refusal says why.
struct Refused {};

// The DTD is read as an external parameter entity, which takes what an
// external subset takes: read as the subset itself, the parser loses a
// record of it every time.
constexpr char kStubDocument[] =
    "<!DOCTYPE STUB_DTD [<!ENTITY % STUB_DTD_TEXT SYSTEM \".\"> %STUB_DTD_TEXT;]><STUB_DTD/>";
constexpr char16_t kSoapEnvelope[] = u"http://schemas.xmlsoap.org/soap/envelope/";
constexpr char16_t kSoapEncoding[] = u"http://schemas.xmlsoap.org/soap/encoding/";

// Shared by every recognizer of the run, never reset.
int g_generatedPrefixes = 0;

std::u16string text(const XMLCh* value) { return value ? std::u16string(value) : u""; }

std::string mbcs(const std::u16string& value) {
  return vobToMbcs(value.c_str(), static_cast<uint32_t>(value.size()), false);
}

bool isNCName(const std::u16string& value) {
  return !value.empty() && xercesc::XMLChar1_0::isValidNCName(value.c_str(), value.size());
}

}  // namespace

VobSchemaRecognizer::VobSchemaRecognizer(const std::u16string& encoding) : m_encoding(encoding) {
  setDoNamespaces(true);
  // Files are not validated against a grammar; the question is only whether they can be parsed and
  // what their root is.
  setValidationScheme(Val_Never);
  setErrorHandler(this);
  setXMLEntityResolver(this);
  setCreateEntityReferenceNodes(false);
  m_security.setEntityExpansionLimit(kVobRecognizerExpansionLimit);
  setSecurityManager(&m_security);
}

VobSchemaRecognizer::~VobSchemaRecognizer() = default;

// Does not return normally. A refusal is raised first, then the first parse error, and otherwise
// VobParserExc carries the verdict. The bytes are not copied, so they must stay valid during the
// call. The flags and the previous error are cleared here, so one recognizer can serve both
// passes.
void VobSchemaRecognizer::parse(const char* bytes, size_t count, const std::u16string& bufferId,
                                bool analizeDtd) {
  m_bIsParsed = false;
  m_ourWrappedDtd = false;
  m_fileName = bufferId;
  m_source = std::make_unique<xercesc::MemBufInputSource>(reinterpret_cast<const XMLByte*>(bytes),
                                                          count, bufferId.c_str(), false);
  if (!m_encoding.empty()) m_source->setEncoding(m_encoding.c_str());
  m_dtdAnalizing = analizeDtd;
  m_stopped = false;
  m_error.reset();
  m_refusal.clear();
  m_bounds = VobEntityBounds();
  // The stub is ASCII; the process code page is UTF-8.
  xercesc::MemBufInputSource stub(reinterpret_cast<const XMLByte*>(kStubDocument),
                                  sizeof kStubDocument - 1, u"STUB_SYSTEM_ID", false);
  stub.setEncoding(u"UTF-8");
  try {
    if (analizeDtd) {
      // The DTD pass runs to the end of the stub; stop() then only records a result and does not
      // cut the scan short.
      XercesDOMParser::parse(stub);
    } else {
      // A progressive scan stops at the root's start tag: unwinding the
      // scanner with an exception from a handler would leak its state.
      xercesc::XMLPScanToken token;
      bool more = false;
      try {
        more = parseFirst(*m_source, token);
        while (more && !m_stopped) more = parseNext(token);
      } catch (...) {
        abandonScan(token);
        throw;
      }
      // If more is still true, the scan was stopped part way and its token has to be given back; a
      // scan that ran to its end needs no reset.
      if (more) abandonScan(token);
    }
  } catch (const Refused&) {
    // m_refusal holds the reason.
  }
  if (!m_refusal.empty())
    vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 1, VobError::ERROR,
             {"VobSchemaRecognizer::parse", __LINE__, __FILE__, "1.0"}, m_refusal);
  if (m_error) throw xercesc::SAXParseException(*m_error);
  // A scan that ended without a call to stop() counts as false.
  throw VobParserExc{m_stopped && m_result};
}

void VobSchemaRecognizer::startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                                       const XMLCh* elemPrefix,
                                       const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                                       XMLSize_t attrCount, bool isEmpty, bool isRoot) {
  XercesDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
  const std::u16string uri = text(getScanner()->getURIText(urlId));
  const std::u16string localName = text(elemDecl.getBaseName());
  // Namespace and local name are compared, not the prefix, so a root written xs:schema, xsd:schema
  // or plain schema is recognised alike if it is bound to the XML Schema namespace.
  m_schemaRoot = uri == xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA && localName == u"schema";
  if (m_schemaRoot) computePrefix(attrList, attrCount);
  if (!m_dtdAnalizing) {
    // In document mode the first start tag is the root, and it decides.
    m_bIsParsed = m_schemaRoot;
    stop(m_schemaRoot);
    return;
  }
  // Reaching the stub's root element means the scanner has got past the DTD; endDocument() relies
  // on this flag.
  if (localName == u"STUB_DTD") m_ourWrappedDtd = true;
}

void VobSchemaRecognizer::XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr,
                                  const XMLCh* standaloneStr, const XMLCh* actualEncStr) {
  (void)encodingStr;
  try {
    // The encoding passed on is the one given to the constructor, not the one the file declares.
    XercesDOMParser::XMLDecl(versionStr, m_encoding.c_str(), standaloneStr, actualEncStr);
  } catch (const xercesc::DOMException& refused) {
    // The DOM refuses a version text the scanner let through: a fault of
    // the file, reported like any other.
    error(xercesc::SAXParseException(refused.getMessage(), *getScanner()->getLocator()));
  }
}

void VobSchemaRecognizer::endDocument() {
  XercesDOMParser::endDocument();
  m_bIsParsed = m_dtdAnalizing && m_ourWrappedDtd;
  // Has no effect if an error or a refusal has called stop() before, so a faulty DTD does not turn
  // into a success here.
  stop(m_bIsParsed);
}

void VobSchemaRecognizer::entityDecl(const xercesc::DTDEntityDecl& entityDecl, bool isPEDecl,
                                     bool isIgnored) {
  const std::u16string systemId = text(entityDecl.getSystemId());
  // Only the first refusal is kept. Nothing is thrown at this point: the scan may go on, and
  // parse() raises the refusal afterwards.
  if (!systemId.empty() && leavesFolder(systemId) && m_refusal.empty()) {
    m_refusal = "External entity '" + mbcs(text(entityDecl.getName())) + "' of '" +
                mbcs(m_fileName) + "' points outside the folder of the file: " + mbcs(systemId);
    stop(false);
  }
  // In XML the first declaration of an entity is the binding one, so ignored repeats do not count
  // towards the bounds.
  if (!isIgnored) refuseAbove(m_bounds.declare(entityDecl, isPEDecl));
  XercesDOMParser::entityDecl(entityDecl, isPEDecl, isIgnored);
}

void VobSchemaRecognizer::attDef(const xercesc::DTDElementDecl& elemDecl,
                                 const xercesc::DTDAttDef& def, bool ignoring) {
  if (!ignoring) refuseAbove(m_bounds.addDefault(def));
  XercesDOMParser::attDef(elemDecl, def, ignoring);
}

// Going on past a bound would expand the entities wherever they are named.
void VobSchemaRecognizer::refuseAbove(const std::u16string& tooLarge) {
  // Empty text means the bounds still hold.
  if (tooLarge.empty()) return;
  if (m_refusal.empty()) m_refusal = "'" + mbcs(m_fileName) + "': " + mbcs(tooLarge);
  throw Refused{};
}

// Returning null would make Xerces open the system id itself, so every other reference gets an
// empty source and no referenced file is read. The system id "." is the stub's own entity and
// receives the DTD; release() gives the source to the parser, so a second request for "." gets the
// empty source too. The one-byte buffer is static because the source does not copy it.
xercesc::InputSource* VobSchemaRecognizer::resolveEntity(
    xercesc::XMLResourceIdentifier* resourceIdentifier) {
  const XMLCh* systemId = resourceIdentifier->getSystemId();
  if (m_dtdAnalizing && m_source && text(systemId) == u".") return m_source.release();
  static const XMLByte kNothing = 0;
  return new xercesc::MemBufInputSource(&kNothing, 0, systemId ? systemId : u"", false);
}

void VobSchemaRecognizer::abandonScan(xercesc::XMLPScanToken& token) {
  try {
    parseReset(token);
  } catch (const xercesc::XMLException&) {
    // The scan had already ended.
  }
}

// The first call wins: after error() has called stop(false), a later stop(true) changes nothing.
void VobSchemaRecognizer::stop(bool result) {
  if (m_stopped) return;
  m_stopped = true;
  m_result = result;
}

void VobSchemaRecognizer::warning(const xercesc::SAXParseException&) {}

void VobSchemaRecognizer::error(const xercesc::SAXParseException& exc) {
  // Copied, because the exception belongs to the parser and is needed after the scan. Later errors
  // are often consequences of the first and are dropped.
  if (!m_error) m_error = std::make_unique<xercesc::SAXParseException>(exc);
  stop(false);
}

void VobSchemaRecognizer::fatalError(const xercesc::SAXParseException& exc) { error(exc); }

// Without a targetNamespace attribute m_prefix is left untouched. A few well-known namespaces have
// fixed prefixes; for others the root's own declarations are searched before a prefix is made from
// the URI.
void VobSchemaRecognizer::computePrefix(const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                                        XMLSize_t attrCount) {
  const xercesc::XMLAttr* target = nullptr;
  for (XMLSize_t i = 0; i < attrCount && !target; ++i)
    if (text(attrList.elementAt(i)->getName()) == u"targetNamespace")
      target = attrList.elementAt(i);
  if (!target) return;
  const std::u16string tns = text(target->getValue());
  if (tns == xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA) {
    m_prefix = u"xs";
    return;
  }
  if (tns == xercesc::SchemaSymbols::fgURI_XSI) {
    m_prefix = u"xsi";
    return;
  }
  if (tns == kSoapEnvelope) {
    m_prefix = u"SOAP-ENV";
    return;
  }
  if (tns == kSoapEncoding) {
    m_prefix = u"SOAP-ENC";
    return;
  }
  for (XMLSize_t i = 0; i < attrCount; ++i) {
    const xercesc::XMLAttr* attr = attrList.elementAt(i);
    if (attr == target) continue;
    const std::u16string prefix = text(attr->getPrefix());
    const std::u16string localName = text(attr->getName());
    // If the target is declared as the default namespace, the search ends with m_prefix unchanged.
    // For xmlns:po the attribute has the prefix xmlns and the local name po, which becomes the
    // candidate. The first matching declaration decides.
    const bool isDefault = prefix.empty() && localName == u"xmlns";
    const bool isPrefixed = !isDefault && (prefix == u"xmlns" || localName == u"xmlns");
    if ((!isDefault && !isPrefixed) || text(attr->getValue()) != tns) continue;
    if (!isDefault) m_prefix = derivePrefix(tns, &localName);
    return;
  }
  m_prefix = derivePrefix(tns, nullptr);
}

// A usable declared prefix wins; otherwise one is cut from the last segment of the URI. For
// a/b/2order.v1/ the trailing slash is ignored, the segment is 2order.v1, the leading digit is
// skipped, and the text is cut at the dot, giving order. For urn:order, which has no slash, the
// colon ends the name and urn remains.
std::u16string VobSchemaRecognizer::derivePrefix(const std::u16string& uri,
                                                 const std::u16string* declared) {
  if (declared && !declared->empty() && !isReservedPrefix(*declared)) return *declared;
  const size_t lastKept = uri.find_last_not_of(u'/');
  // Reached for an empty URI or one made of slashes only.
  if (lastKept == std::u16string::npos) return generatePrefix();
  size_t last = lastKept;
  const size_t slash = uri.rfind(u'/', last);
  const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
  size_t first = start;
  while (first <= last && !isNameStartChar(uri[first])) ++first;
  // The segment has no character that can start a name, as in a/123.
  if (first > last) return generatePrefix();
  const std::u16string rest = uri.substr(first);
  if (!isNCName(rest)) {
    // A single character is known to be valid here, so the search for the longest valid name
    // starts at length 1.
    size_t stop = 1;
    while (stop < rest.size() && isNCName(rest.substr(0, stop + 1))) ++stop;
    last = std::min(last, first + stop - 1);
  }
  const size_t dot = rest.find(u'.');
  if (dot != std::u16string::npos && dot > 0) last = std::min(last, first + dot - 1);
  const std::u16string candidate = uri.substr(first, last - first + 1);
  return isReservedPrefix(candidate) ? generatePrefix() : candidate;
}

// The third test matches by beginning, so xmlns and xmldata are reserved as well as xml; it is
// case-sensitive.
bool VobSchemaRecognizer::isReservedPrefix(const std::u16string& prefix) {
  return prefix == u"xs" || prefix == u"xsi" || prefix.compare(0, 3, u"xml") == 0;
}

bool VobSchemaRecognizer::isNameStartChar(char16_t c) {
  return xercesc::XMLChar1_0::isValidNCName(&c, 1);
}

// The counter is raised before use, so the first generated prefix is nspfx1.
std::u16string VobSchemaRecognizer::generatePrefix() {
  return u"nspfx" + vobToUString(++g_generatedPrefixes);
}

bool VobSchemaRecognizer::leavesFolder(const std::u16string& systemId) {
  return vobSystemIdLeavesFolder(systemId);
}
