// The scan to the root element: a progressive parse stepped token by token
// until the root starts.
#include "xmlscan/root_scanner.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/framework/XMLValidator.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>

#include <exception>

#include "vobdom/utf8_place.h"

namespace {
constexpr XMLByte kNoBytes[] = {0};
// Entity expansions one scan may make (only the root's attribute values
// expand entities before the scan stops).
constexpr XMLSize_t kEntityExpansionLimit = 1000;

std::u16string textOf(const XMLCh* text) { return text ? std::u16string(text) : std::u16string(); }
}  // namespace

ZemRootScanner::ZemRootScanner(bool namespaces, bool reportErrors)
    : namespaces_(namespaces), reportErrors_(reportErrors) {
  setValidationScheme(Val_Never);
  setDoSchema(false);
  setLoadExternalDTD(false);
  setDoNamespaces(namespaces);
  setDisableDefaultEntityResolution(true);
  security_.setEntityExpansionLimit(kEntityExpansionLimit);
  setSecurityManager(&security_);
  // The parser passes the scanner's events on only while a document
  // handler is set; the one set does nothing itself.
  setDocumentHandler(&events_);
  setDTDHandler(&events_);
  setEntityResolver(&events_);
  if (reportErrors) setErrorHandler(&errors_);
}

ZemRootScanner::~ZemRootScanner() = default;

bool ZemRootScanner::scan(xercesc::InputSource& source, std::string_view bytes) {
  info_ = ZemRootInfo();
  done_ = false;
  bytes_ = bytes;
  xercesc::XMLPScanToken token;
  std::exception_ptr unreadable;
  try {
    if (!parseFirst(source, token)) return info_.rootSeen;
    bool going = true;
    while (going && !done_) going = parseNext(token);
  } catch (const xercesc::XMLException&) {
    // An encoding no converter reads, or bytes it cannot decode: there is
    // no root to find, and a caller that asked for errors hears why.
    unreadable = std::current_exception();
  }
  // A scan that ended in an error has already let its token go.
  try {
    parseReset(token);
  } catch (const xercesc::XMLException&) {
  }
  bytes_ = {};
  if (unreadable && reportErrors_) std::rethrow_exception(unreadable);
  return info_.rootSeen;
}

void ZemRootScanner::XMLDecl(const XMLCh*, const XMLCh* encoding, const XMLCh*, const XMLCh*) {
  info_.xmlDeclSeen = true;
  info_.encoding = textOf(encoding);
}

void ZemRootScanner::doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh*, const XMLCh*,
                                 bool hasIntSubset, bool) {
  info_.docTypeSeen = true;
  info_.hasIntSubset = hasIntSubset;
}

void ZemRootScanner::startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                                  const XMLCh* elemPrefix,
                                  const xercesc::RefVectorOf<xercesc::XMLAttr>&, XMLSize_t, bool,
                                  bool) {
  if (done_) return;
  info_.rootSeen = true;
  info_.rawName = textOf(elemDecl.getFullName());
  if (namespaces_) {
    info_.localName = textOf(elemDecl.getBaseName());
    info_.prefix = textOf(elemPrefix);
    if (urlId != getScanner().getEmptyNamespaceId())
      info_.uri = textOf(getScanner().getURIText(urlId));
  } else {
    info_.localName = info_.rawName;
  }
  done_ = true;
}

void ZemRootScanner::endDocument() { done_ = true; }

// Entities read as empty text: every report is of the scanned bytes.
void ZemRootScanner::error(unsigned int code, const XMLCh* domain,
                           xercesc::XMLErrorReporter::ErrTypes type, const XMLCh* text,
                           const XMLCh* systemId, const XMLCh* publicId, XMLFileLoc line,
                           XMLFileLoc column) {
  vobPlaceDecodeError(code, domain, bytes_, line, column);
  SAXParser::error(code, domain, type, text, systemId, publicId, line, column);
}

xercesc::InputSource* ZemRootScanner::Events::resolveEntity(const XMLCh*, const XMLCh* systemId) {
  return new xercesc::MemBufInputSource(kNoBytes, 0, systemId, false);
}
