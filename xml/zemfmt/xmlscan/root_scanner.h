// ZemRootScanner: a light progressive scan of an XML text that stops as
// soon as the root element starts. It never reads an external entity or
// DTD (each reads as empty text), bounds entity expansion, and records the
// declarations it met and the root element's names.
#pragma once
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <string>
#include <string_view>

struct ZemRootInfo {
  bool xmlDeclSeen = false;
  bool docTypeSeen = false;
  bool hasIntSubset = false;
  bool rootSeen = false;
  std::u16string encoding;  // named by the XML declaration
  std::u16string rawName;   // as written, with any prefix
  std::u16string localName;
  std::u16string prefix;
  std::u16string uri;  // only when namespaces are handled
};

class ZemRootScanner : public xercesc::SAXParser {
 public:
  // reportErrors: well-formedness errors before the root are thrown as
  // SAXParseException, and a text the encoding cannot read as the
  // transcoder's XMLException; otherwise they only end the scan.
  ZemRootScanner(bool namespaces, bool reportErrors);
  ~ZemRootScanner() override;

  // Scans from the start; true when the root element was reached. `bytes`
  // are the source's own, if the caller has them: a byte the decoder
  // refuses is then reported where it stands.
  bool scan(xercesc::InputSource& source, std::string_view bytes = {});
  const ZemRootInfo& info() const { return info_; }

  void XMLDecl(const XMLCh* version, const XMLCh* encoding, const XMLCh* standalone,
               const XMLCh* actualEncoding) override;
  void doctypeDecl(const xercesc::DTDElementDecl& elemDecl, const XMLCh* publicId,
                   const XMLCh* systemId, bool hasIntSubset, bool hasExtSubset) override;
  void startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                    const XMLCh* elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                    XMLSize_t attrCount, bool isEmpty, bool isRoot) override;
  void endDocument() override;
  void error(unsigned int code, const XMLCh* domain, xercesc::XMLErrorReporter::ErrTypes type,
             const XMLCh* text, const XMLCh* systemId, const XMLCh* publicId, XMLFileLoc line,
             XMLFileLoc column) override;

 private:
  // Receives the parser's events (so that the parser passes them on) and
  // answers every external entity with empty text.
  class Events : public xercesc::HandlerBase {
   public:
    xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;
  };

  // Reports errors as well as fatal errors by throwing them.
  class Errors : public xercesc::HandlerBase {
   public:
    void error(const xercesc::SAXParseException& exc) override { throw exc; }
  };

  ZemRootInfo info_;
  std::string_view bytes_;
  bool done_ = false;
  bool namespaces_;
  bool reportErrors_;
  Events events_;
  Errors errors_;
  xercesc::SecurityManager security_;
};
