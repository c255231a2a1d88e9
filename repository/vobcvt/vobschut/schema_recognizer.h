// Tells from the bytes of one file whether they hold an XML Schema, another
// XML document or a DTD, and computes the namespace prefix stored with an
// imported schema. A document pass stops at the root element's start tag;
// a DTD pass reads the bytes as the external subset of a stub document.
// Nothing external is ever read: external entities resolve to empty input,
// and an entity declared with a system identifier that leaves the folder
// of the file (absolute, "..", or any URL) is refused. Entity expansion is
// bounded.
#pragma once

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

#include <cstddef>
#include <memory>
#include <string>

#include "vobdom/entity_bounds.h"

// Entity expansions one pass may make.
inline constexpr XMLSize_t kVobRecognizerExpansionLimit = 10000;

class VobSchemaRecognizer : public xercesc::XercesDOMParser,
                            public xercesc::ErrorHandler,
                            public xercesc::XMLEntityResolver {
 public:
  // Thrown to stop a pass: in a document pass whether the root is the XML
  // Schema "schema" element, in a DTD pass whether the stub was read whole.
  struct VobParserExc {
    bool value;
  };

  explicit VobSchemaRecognizer(const std::u16string& encoding);
  ~VobSchemaRecognizer() override;
  VobSchemaRecognizer(const VobSchemaRecognizer&) = delete;
  VobSchemaRecognizer& operator=(const VobSchemaRecognizer&) = delete;

  // Always ends by throwing: VobParserExc, a Xerces-C exception, or the
  // repository error of a refused entity. The bytes must outlive the call.
  [[noreturn]] void parse(const char* bytes, size_t count, const std::u16string& bufferId,
                          bool analizeDtd);
  const std::u16string& prefix() const { return m_prefix; }

  // The prefix for a target namespace: the declared one unless empty or
  // reserved, else a name taken from the URI's last path segment, else a
  // generated "nspfx<n>".
  static std::u16string derivePrefix(const std::u16string& uri, const std::u16string* declared);
  static bool isReservedPrefix(const std::u16string& prefix);
  static bool isNameStartChar(char16_t c);
  static std::u16string generatePrefix();
  // True for a system identifier that names something outside the folder
  // of the file that declares it.
  static bool leavesFolder(const std::u16string& systemId);

  void startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                    const XMLCh* elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                    XMLSize_t attrCount, bool isEmpty, bool isRoot) override;
  void XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr, const XMLCh* standaloneStr,
               const XMLCh* actualEncStr) override;
  void endDocument() override;
  void entityDecl(const xercesc::DTDEntityDecl& entityDecl, bool isPEDecl, bool isIgnored) override;
  void attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& def,
              bool ignoring) override;
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resourceIdentifier) override;

  // The scanner's error reporting stays the DOM parser's.
  using xercesc::XercesDOMParser::error;
  void warning(const xercesc::SAXParseException& exc) override;
  void error(const xercesc::SAXParseException& exc) override;
  void fatalError(const xercesc::SAXParseException& exc) override;
  void resetErrors() override {}

 private:
  // Ends the scan after the current token with this outcome.
  void stop(bool result);
  void abandonScan(xercesc::XMLPScanToken& token);
  void computePrefix(const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList, XMLSize_t attrCount);

  bool m_bIsParsed = false;
  bool m_schemaRoot = false;
  bool m_dtdAnalizing = false;
  bool m_ourWrappedDtd = false;
  bool m_stopped = false;
  bool m_result = false;
  void refuseAbove(const std::u16string& tooLarge);
  // The first parser error, raised once the scan has ended.
  std::unique_ptr<xercesc::SAXParseException> m_error;
  // Why an entity was refused; raised once the scan has ended.
  std::string m_refusal;
  std::unique_ptr<xercesc::MemBufInputSource> m_source;
  std::u16string m_prefix;
  std::u16string m_encoding;
  std::u16string m_fileName;
  xercesc::SecurityManager m_security;
  // The security manager counts no expansions inside attribute defaults.
  VobEntityBounds m_bounds;
};
