// Parsing XML text into DOM documents over Xerces-C: encoding recognition
// first, then a DOM parse that merges character data, optionally trims it
// (honouring xml:space), and resolves external entities under a safe
// policy.
//
// Entity policy: XML from memory or standard input (messages, stored
// definitions) never reads an external entity or DTD: each reads as empty
// text. Files parsed with vobParseDocFromFile (named by a tool's user) may
// read local files next to them, unless VOB_PARSE_NO_EXTERNAL is given. URLs are never fetched.
// Entity expansion is limited by Xerces-C's security manager in every case.
#pragma once

#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vobdom/document_file.h"
#include "vobdom/dom_str.h"
#include "vobdom/entity_bounds.h"
#include "vobdom_export.h"

struct VobSubsetEntity;

// Parse options.
inline constexpr uint32_t VOB_PARSE_VALIDATE = 0x01;
inline constexpr uint32_t VOB_PARSE_TRIM_WHITESPACE = 0x02;
inline constexpr uint32_t VOB_PARSE_RAW_ERRORS = 0x04;
inline constexpr uint32_t VOB_PARSE_EMPTY_MISSING_ENTITY = 0x08;
inline constexpr uint32_t VOB_PARSE_NAMESPACES = 0x10;
// A file given to vobParseDocFromFile reads no external entity or DTD
// either, as text from memory: for files whose contents end up stored or
// written out (export files, documents a tool copies).
inline constexpr uint32_t VOB_PARSE_NO_EXTERNAL = 0x20;

// Failures: text that is not well formed or not valid, and other parser
// failures, raise VOBRC_DOM_INVALID_XML_DOCUMENT (21304) with the parser's
// message; with VOB_PARSE_RAW_ERRORS the Xerces-C exception (SAXParseException,
// XMLException, DOMException) passes unchanged. Without a parent the caller
// owns the returned document; with one, the text's nodes are appended below
// the parent and the parent's document is returned.
VOBDOM_EXPORT xercesc::DOMDocument* vobParseDoc(const void* bytes, uint32_t length,
                                                xercesc::DOMNode* parent, uint32_t options,
                                                const char* encoding);
VOBDOM_EXPORT xercesc::DOMDocument* vobParseDoc(const void* bytes, uint32_t length,
                                                uint32_t options, const char* encoding);
VOBDOM_EXPORT xercesc::DOMDocument* vobParseDoc(const void* bytes, uint32_t length,
                                                xercesc::DOMNode* parent, uint32_t options);
// The whole of standard input.
VOBDOM_EXPORT xercesc::DOMDocument* vobParseDoc(uint32_t options, const char* encoding);
// A file that cannot be opened raises 21304 "Cannot open input file "<name>"",
// whatever the options.
VOBDOM_EXPORT xercesc::DOMDocument* vobParseDocFromFile(const char* fileName, uint32_t options,
                                                        const char* encoding);

// The source for an external entity, resolved against the entity or
// document that refers to it and read from a local file; `tolerateMissing`
// makes a file that cannot be opened read as empty text. A URL with a
// protocol other than file: is not fetched and reads as empty text; any
// other system identifier that leaves the folder of the file referring to
// it (absolute, a file: URL, a ".." step) is refused with a
// SAXParseException naming it. The scanner owns the result.
VOBDOM_EXPORT xercesc::InputSource* vobResolveEntity(xercesc::XMLScanner* scanner,
                                                     const XMLCh* publicId, const XMLCh* systemId,
                                                     bool tolerateMissing);

// True for a system identifier that names something outside the folder of
// the file that declares it: an absolute path, a drive letter, any URL
// ("file:", "http:"), or a ".." step.
VOBDOM_EXPORT bool vobSystemIdLeavesFolder(std::u16string_view systemId);

// One entry of the xml:space stack.
struct VobXmlSpace {
  VobXmlSpace() = default;
  VobXmlSpace(const XMLCh* elementName, bool preserveSpace)
      : name(elementName), preserve(preserveSpace) {}
  VobDomStr name;
  bool preserve = false;
};

class VOBDOM_EXPORT VobXmlParser : public xercesc::XercesDOMParser, public xercesc::HandlerBase {
 public:
  // The source given to a constructor is not used; parse takes it. The
  // caller must have called zemDomInit.
  VobXmlParser(uint32_t options, const char* encoding);
  // Parses over a grammar pool the caller keeps alive (may be null).
  VobXmlParser(uint32_t options, const char* encoding, xercesc::XMLGrammarPool* grammarPool);
  VobXmlParser(uint32_t options, const char* encoding, xercesc::InputSource& source);
  VobXmlParser(uint32_t options, xercesc::DOMNode* parent, const char* encoding,
               xercesc::InputSource& source);
  ~VobXmlParser() override;
  VobXmlParser(const VobXmlParser&) = delete;
  VobXmlParser& operator=(const VobXmlParser&) = delete;

  // Recognises the encoding when the source has none, then parses.
  void parse(xercesc::InputSource& source);
  // Hands the document over to the caller.
  xercesc::DOMDocument* detachDocument();
  uint32_t getOpt() const { return m_options; }
  const std::u16string& getEnc() const { return m_encoding; }
  // The bytes of the document the next parse reads from memory: a byte the
  // decoder refuses there is then placed where it stands.
  void setDocumentBytes(std::string_view bytes) { m_documentBytes = bytes; }
  // The same for a document the next parse reads from a file: its bytes
  // are read again only for such a report, and only while the file is the
  // one the parse began on.
  void setDocumentFile(std::string path);
  // Lets external entities be read from local files (off by default).
  void setAllowLocalEntities(bool allow) { m_localEntities = allow; }
  // For a resolveEntity that serves the external subset itself (never from
  // a file the document names): the subset is read without validation too,
  // so that its declarations and defaults count.
  void setServesExternalSubset(bool serves) { m_servesSubset = serves; }

  // Elements nested deeper are refused where the nesting passes the bound
  // (empty elements count as they open and close):
  // everything that walks a document (writers, the field layer, the
  // conversion engine) goes down it by recursion, so a message could
  // otherwise run any thread out of stack.
  static constexpr uint32_t kMaxElementDepth = 1000;

  // The SAX handler's own overloads stay visible beside the scanner's.
  using xercesc::HandlerBase::endElement;
  using xercesc::HandlerBase::ignorableWhitespace;
  using xercesc::HandlerBase::resolveEntity;
  using xercesc::HandlerBase::startElement;

  // Document events.
  void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdataSection) override;
  void docComment(const XMLCh* comment) override;
  void docPI(const XMLCh* target, const XMLCh* data) override;
  void endElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId, bool isRoot,
                  const XMLCh* elemPrefix) override;
  // Refuses content after the root that the scanner stopped short of.
  void endDocument() override;
  void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdataSection) override;
  void resetDocument() override;
  void startDocument() override;
  void startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                    const XMLCh* elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                    XMLSize_t attrCount, bool isEmpty, bool isRoot) override;
  void XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr, const XMLCh* standaloneStr,
               const XMLCh* actualEncStr) override;
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;
  // Declarations that would expand without Xerces-C's count are refused
  // (VobEntityBounds).
  void entityDecl(const xercesc::DTDEntityDecl& decl, bool isPEDecl, bool isIgnored) override;
  void attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& def,
              bool ignoring) override;
  // The document type keeps the identifiers and internal subset the
  // document gave it when its external subset was read as an entity.
  void endIntSubset() override;
  // Errors raise the parse exception; warnings are ignored.
  void error(const xercesc::SAXParseException& e) override;
  // The scanner's report, a decoding failure in the document's own bytes
  // moved to the byte's place.
  void error(unsigned int code, const XMLCh* domain, xercesc::XMLErrorReporter::ErrTypes type,
             const XMLCh* text, const XMLCh* systemId, const XMLCh* publicId, XMLFileLoc line,
             XMLFileLoc column) override;

 protected:
  void init(uint32_t options, xercesc::DOMNode* parent, const char* encoding);
  void flushDocCharacters();
  // Raises the parse exception for the message at the scanner's position.
  [[noreturn]] void refuse(const std::u16string& message) const;
  // Refuses an attribute default that takes the defaults above their bound.
  void boundDefault(const xercesc::DTDAttDef& def);
  // For a resolveEntity that serves the external subset itself: true once,
  // for the entity that reads it when it comes as a parameter entity at the
  // end of the internal subset (subset_entity.h).
  bool resolvingSubsetEntity();
  // The external subset came as that entity and has been read when the
  // internal subset ends.
  bool subsetReadAsEntity() const;

 private:
  bool preserving() const;
  // A file's external subset is read as a parameter entity (subset_entity.h).
  bool readsSubsetAsEntity() const;

  uint32_t m_options = 0;
  std::u16string m_chars;
  bool m_hasChars = false;
  bool m_inCData = false;
  bool m_parentGiven = false;
  std::vector<VobXmlSpace> m_xmlSpaces;
  uint32_t m_depth = 0;  // elements open
  std::u16string m_encoding;
  std::string_view m_documentBytes;
  std::string m_documentFile;
  VobFileStamp m_documentStamp;  // the file when the parse began
  std::string m_fileBytes;       // the file's bytes, once a report needed them
  std::u16string m_documentId;   // the system identifier of the parse's source
  bool m_localEntities = false;
  bool m_servesSubset = false;
  VobEntityBounds m_bounds;
  xercesc::SecurityManager m_security;
  std::unique_ptr<VobSubsetEntity> m_subset;
};
