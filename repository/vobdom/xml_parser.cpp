/*
 * Builds a DOM through Xerces, in a new document or under an existing parent node, and bounds
 * nesting, entities and attribute defaults on the way. parse() settles the encoding and may swap
 * the source for one that has the document type's subset read as a parameter entity; the scanner
 * then drives the handlers. Character data is gathered and written out before the next element,
 * comment or instruction. An error in the document itself has its position corrected before it is
 * thrown.
 */
#include "vobdom/xml_parser.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include "empty_source.h"
#include "subset_entity.h"
#include "vobdom/document_end.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/encoding_recognizer.h"
#include "vobdom/uni_texts.h"
#include "vobdom/utf8_place.h"
#include "vobutil/text_conversion.h"
#include "xerces_error_codes.h"

namespace {

// Entity references a document may expand; far above what definitions and
// messages use, far below what an expansion bomb needs.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

// The identifiers and subset of a parsed document type change only
// through the implementation's own setters.
struct DocTypeParts : xercesc::DOMDocumentTypeImpl {
  // A member pointer named through a derived struct may reach a protected setter, yet it has the
  // base's type, so it applies to an ordinary DOMDocumentTypeImpl without a cast.
  static void set(xercesc::DOMDocumentTypeImpl* type, const XMLCh* publicId, const XMLCh* systemId,
                  const XMLCh* internalSubset) {
    (type->*&DocTypeParts::setPublicId)(publicId);
    (type->*&DocTypeParts::setSystemId)(systemId);
    (type->*&DocTypeParts::setInternalSubset)(internalSubset);
  }
};

}  // namespace

VobXmlParser::VobXmlParser(uint32_t options, const char* encoding) {
  init(options, nullptr, encoding);
}

VobXmlParser::VobXmlParser(uint32_t options, const char* encoding,
                           xercesc::XMLGrammarPool* grammarPool)
    : xercesc::XercesDOMParser(nullptr, xercesc::XMLPlatformUtils::fgMemoryManager, grammarPool) {
  init(options, nullptr, encoding);
}

// The source argument is not read here; the one to parse is passed to parse().
VobXmlParser::VobXmlParser(uint32_t options, const char* encoding, xercesc::InputSource&) {
  init(options, nullptr, encoding);
}

VobXmlParser::VobXmlParser(uint32_t options, xercesc::DOMNode* parent, const char* encoding,
                           xercesc::InputSource&) {
  init(options, parent, encoding);
}

VobXmlParser::~VobXmlParser() {
  if (m_parentGiven) detachDocument();  // the parent's document was never ours
}

void VobXmlParser::init(uint32_t options, xercesc::DOMNode* parent, const char* encoding) {
  m_options = options;
  m_parentGiven = parent != nullptr;
  m_hasChars = false;
  m_inCData = false;
  setDoNamespaces((options & VOB_PARSE_NAMESPACES) != 0);
  setValidationScheme((options & VOB_PARSE_VALIDATE) ? Val_Always : Val_Never);
  setCreateEntityReferenceNodes(false);
  // Every external entity goes through resolveEntity; nothing is opened
  // behind its back, and expansion is bounded.
  setDisableDefaultEntityResolution(true);
  m_security.setEntityExpansionLimit(kEntityExpansionLimit);
  setSecurityManager(&m_security);
  m_encoding = vobToUnicode(encoding, VOB_NUL_TERMINATED, false);
  setErrorHandler(this);
  setEntityResolver(this);  // makes the scanner ask resolveEntity
  // With a parent, new nodes go under it and into its own document, and startDocument() takes the
  // non-null fCurrentParent as the sign not to create another.
  fCurrentParent = parent;
  fCurrentNode = parent;
  if (parent) fDocument = static_cast<xercesc::DOMDocumentImpl*>(zemGetDoc(parent));
}

void VobXmlParser::parse(xercesc::InputSource& source) {
  // Limits count for one document, and an earlier parse may have ended midway with a throw.
  m_bounds = VobEntityBounds();
  m_depth = 0;
  // Without local entities an external DTD could only read as empty; it is
  // not looked at unless validation needs it.
  setLoadExternalDTD(m_localEntities || m_servesSubset || (m_options & VOB_PARSE_VALIDATE));
  // An encoding already set on the source wins. Otherwise the one held in m_encoding is offered
  // for recognition, and whatever the source then carries is kept, both for XMLDecl() and as the
  // starting point of the next parse.
  if (VobDomStr::empty(source.getEncoding()))
    vobRecognizeEncoding(source, vobToMbcs(m_encoding.c_str(), VOB_NUL_TERMINATED, false).c_str());
  if (!VobDomStr::empty(source.getEncoding())) m_encoding = source.getEncoding();
  m_documentId = source.getSystemId() ? source.getSystemId() : u"";
  // The bytes are the caller's for this parse alone.
  struct Forget {
    std::string_view& bytes;
    // Runs on a throw as well, so the view is dropped however the parse ends.
    ~Forget() { bytes = {}; }
  } forget{m_documentBytes};
  // Made anew even if it stays unused, so that no declared or resolved flag survives from an
  // earlier document.
  m_subset = std::make_unique<VobSubsetEntity>();
  // Must outlive the parse call below, which reads from it. When it stays null the caller's source
  // is parsed as it is.
  std::unique_ptr<xercesc::InputSource> rewritten;
  if (readsSubsetAsEntity()) rewritten = vobSubsetAsEntity(source, *m_subset);
  xercesc::AbstractDOMParser::parse(rewritten ? *rewritten : source);
}

// A parser that reuses a cached grammar for the subset meets it where the
// scanner expects it: the scanner reads no subset then.
bool VobXmlParser::readsSubsetAsEntity() const {
  // Depends on the setLoadExternalDTD() call in parse(), which therefore has to come before this
  // is asked.
  return getLoadExternalDTD() && !isUsingCachedGrammarInParse();
}

// The reference follows the declaration at once, so the first entity
// asked for after it is the subset.
bool VobXmlParser::resolvingSubsetEntity() {
  if (!m_subset || !m_subset->declared || m_subset->resolved) return false;
  // Makes the answer true just once after the declaration; entities asked for later are ordinary
  // ones.
  m_subset->resolved = true;
  return true;
}

bool VobXmlParser::subsetReadAsEntity() const { return m_subset && m_subset->declared; }

// The base parser gives up ownership, so its destructor no longer frees the document. The
// destructor here relies on that to spare the parent's document.
xercesc::DOMDocument* VobXmlParser::detachDocument() { return adoptDocument(); }

bool VobXmlParser::preserving() const {
  // Only the innermost entry counts, so another xml:space value inside a preserving element brings
  // trimming back.
  return !m_xmlSpaces.empty() && m_xmlSpaces.back().preserve;
}

void VobXmlParser::flushDocCharacters() {
  if (!m_hasChars) return;
  size_t first = 0;
  size_t last = m_chars.size();
  // Only the ends of the whole run are trimmed: " a b " becomes "a b". A run of nothing but white
  // space shrinks to zero length and makes no node.
  if (!preserving() && !m_inCData && (m_options & VOB_PARSE_TRIM_WHITESPACE)) {
    while (first < last && vobIsWhiteSpace(m_chars[first])) ++first;
    while (last > first && vobIsWhiteSpace(m_chars[last - 1])) --last;
  }
  if (last > first) XercesDOMParser::docCharacters(m_chars.data() + first, last - first, m_inCData);
  m_chars.clear();
  m_hasChars = false;
  m_inCData = false;
}

void VobXmlParser::docCharacters(const XMLCh* chars, XMLSize_t length, bool cdataSection) {
  // The scanner may deliver one run in several pieces. They are joined until the kind changes, so
  // trimming never cuts at a boundary between pieces, and plain text beside a CDATA section stays
  // a separate node.
  if (cdataSection != m_inCData) {
    flushDocCharacters();
    m_inCData = cdataSection;
  }
  m_hasChars = true;
  m_chars.append(chars, length);
}

void VobXmlParser::docComment(const XMLCh* comment) {
  flushDocCharacters();
  XercesDOMParser::docComment(comment);
}

void VobXmlParser::docPI(const XMLCh* target, const XMLCh* data) {
  flushDocCharacters();
  XercesDOMParser::docPI(target, data);
}

void VobXmlParser::ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdataSection) {
  if (!(m_options & VOB_PARSE_TRIM_WHITESPACE))
    XercesDOMParser::ignorableWhitespace(chars, length, cdataSection);
}

// Called before a parse; the base version would drop the document and the current parent that
// init() has set.
void VobXmlParser::resetDocument() {}

void VobXmlParser::startDocument() {
  if (!fCurrentParent) {
    XercesDOMParser::startDocument();
    return;
  }
  fDocument->setErrorChecking(false);  // the end of the document turns it on again
}

// The raw attribute name is compared, so xml:space counts with and without
// namespace processing.
void VobXmlParser::startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                                const XMLCh* elemPrefix,
                                const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                                XMLSize_t attrCount, bool isEmpty, bool isRoot) {
  // The gathered text belongs to the node that is still current, so it must be written before the
  // base class moves into the new element.
  flushDocCharacters();
  // Exactly kMaxElementDepth levels are allowed; the next one throws before a node is made for it.
  if (++m_depth > kMaxElementDepth) refuse(u"Elements are nested too deeply");
  for (XMLSize_t i = 0; i < attrCount; ++i) {
    const xercesc::XMLAttr* attr = attrList.elementAt(i);
    if (VobDomStr::equals(attr->getQName(), VobUni::s_xmlSpace)) {
      m_xmlSpaces.emplace_back(elemDecl.getBaseName(),
                               VobDomStr::equals(attr->getValue(), VobUni::s_preserve));
      break;
    }
  }
  // For an empty element the base class calls endElement() itself, which lowers the depth again,
  // so the counting and the xml:space entry must come before this call.
  XercesDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
}

void VobXmlParser::endElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                              bool isRoot, const XMLCh* elemPrefix) {
  flushDocCharacters();
  if (m_depth > 0) --m_depth;
  if (!m_xmlSpaces.empty() && m_xmlSpaces.back().name.equals(elemDecl.getBaseName()))
    m_xmlSpaces.pop_back();
  XercesDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
}

void VobXmlParser::endDocument() {
  if (vobUnreadAfterRoot(getScanner()->getLocator())) refuse(kVobContentAfterRoot);
  XercesDOMParser::endDocument();
}

void VobXmlParser::XMLDecl(const XMLCh* versionStr, const XMLCh*, const XMLCh* standaloneStr,
                           const XMLCh* actualEncStr) {
  // The DOM records the encoding settled in parse(), not the name written in the declaration.
  XercesDOMParser::XMLDecl(versionStr, m_encoding.c_str(), standaloneStr, actualEncStr);
}

void VobXmlParser::setDocumentFile(std::string path) {
  // Taken before path is moved from. error() passes this stamp along when it has to read the file
  // again.
  m_documentStamp = vobStampFile(path);
  m_documentFile = std::move(path);
}

void VobXmlParser::error(const xercesc::SAXParseException& e) { throw e; }

void VobXmlParser::error(unsigned int code, const XMLCh* domain,
                         xercesc::XMLErrorReporter::ErrTypes type, const XMLCh* text,
                         const XMLCh* systemId, const XMLCh* publicId, XMLFileLoc line,
                         XMLFileLoc column) {
  // Only positions in the document itself are corrected; an error inside another entity keeps its
  // own. A null system id compares as an empty one, as in parse().
  if (m_documentId == (systemId ? systemId : u"")) {
    if (m_subset) m_subset->place(line, column);
    // A file that cannot be read again as it was keeps the decoder's place.
    if (m_documentBytes.empty() && !m_documentFile.empty() && vobIsUtf8DecodeCode(code) &&
        vobRereadFile(m_documentFile, m_documentStamp, kVobMaxRereadBytes, m_fileBytes))
      m_documentBytes = m_fileBytes;
    // Comes after the subset's correction because a position counted from the bytes replaces it.
    // m_fileBytes is a member, so a view onto it stays valid after this call, until parse() clears
    // it. With no bytes at hand nothing changes.
    vobPlaceDecodeError(code, domain, m_documentBytes, line, column);
  }
  // The base class wraps this in a SAXParseException and passes it to the error handler, which is
  // this object.
  XercesDOMParser::error(code, domain, type, text, systemId, publicId, line, column);
}

// Always throws, so callers need no return after it. It bypasses error() and therefore applies the
// subset's correction to the position itself.
void VobXmlParser::refuse(const std::u16string& message) const {
  const xercesc::Locator* where = getScanner()->getLocator();
  XMLFileLoc line = where->getLineNumber();
  XMLFileLoc column = where->getColumnNumber();
  if (m_subset && m_documentId == (where->getSystemId() ? where->getSystemId() : u""))
    m_subset->place(line, column);
  throw xercesc::SAXParseException(message.c_str(), where->getPublicId(), where->getSystemId(),
                                   line, column);
}

void VobXmlParser::entityDecl(const xercesc::DTDEntityDecl& decl, bool isPEDecl, bool isIgnored) {
  // An ignored declaration, such as a repeated name, takes no effect and so does not count against
  // the bounds.
  if (!isIgnored) {
    const std::u16string refusal = m_bounds.declare(decl, isPEDecl);
    if (!refusal.empty()) refuse(refusal);
  }
  if (isPEDecl && m_subset && m_subset->active && !m_subset->declared &&
      VobDomStr::equals(decl.getName(), m_subset->name.c_str())) {
    m_subset->declared = true;
    // Must be read before the base class appends this declaration to fInternalSubset: the length
    // at this moment marks where the document's own subset text ends.
    m_subset->subsetLength = fInternalSubset.getLen();
    m_subset->publicId = decl.getPublicId() ? decl.getPublicId() : u"";
    m_subset->systemId = decl.getSystemId() ? decl.getSystemId() : u"";
  }
  XercesDOMParser::entityDecl(decl, isPEDecl, isIgnored);
}

void VobXmlParser::endIntSubset() {
  // The base class first has to store the gathered text in the document type, as that is what gets
  // cut below.
  XercesDOMParser::endIntSubset();
  if (!m_subset || !m_subset->declared || !fDocumentType) return;
  const XMLCh* text = fDocumentType->getInternalSubset();
  // With a subsetLength of 40, the first 40 units are kept and the added declaration and what
  // follows it are dropped. The copy gives the shortened text a terminator of its own.
  const std::u16string own(
      std::u16string_view(text ? text : u"").substr(0, m_subset->subsetLength));
  DocTypeParts::set(fDocumentType,
                    m_subset->publicId.empty() ? nullptr : m_subset->publicId.c_str(),
                    m_subset->systemId.c_str(), own.c_str());
  // The helper entity must not show up in the finished document type. It is looked up first
  // because removeNamedItem() throws for a missing name.
  xercesc::DOMNamedNodeMap* entities = fDocumentType->getEntities();
  if (entities && entities->getNamedItem(m_subset->name.c_str()))
    entities->removeNamedItem(m_subset->name.c_str());
}

// As with declare(), an empty string means the limits still hold, and any other is the message to
// refuse with.
void VobXmlParser::boundDefault(const xercesc::DTDAttDef& def) {
  const std::u16string refusal = m_bounds.addDefault(def);
  if (!refusal.empty()) refuse(refusal);
}

void VobXmlParser::attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& def,
                          bool ignoring) {
  if (!ignoring) boundDefault(def);
  XercesDOMParser::attDef(elemDecl, def, ignoring);
}

xercesc::InputSource* VobXmlParser::resolveEntity(xercesc::XMLResourceIdentifier* resource) {
  if (m_localEntities)
    return vobResolveEntity(getScanner(), resource->getPublicId(), resource->getSystemId(),
                            (m_options & VOB_PARSE_EMPTY_MISSING_ENTITY) != 0);
  // Without local entities each external one reads as empty. release() is right here because
  // Xerces takes ownership of the returned source.
  return vobEmptyEntitySource(resource->getSystemId()).release();
}
