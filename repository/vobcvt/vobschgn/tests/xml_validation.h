// Xerces-C as the judge of generated DTDs and XML Schemas: a schema file
// loaded as a grammar, and documents validated against a schema or against
// the DTD their document type declaration names. Counts errors.
#pragma once

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <string>

namespace xml_check {

class Errors : public xercesc::HandlerBase {
 public:
  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& e) override { note(e); }
  void fatalError(const xercesc::SAXParseException& e) override { note(e); }
  int count = 0;
  std::string first;

 private:
  void note(const xercesc::SAXParseException& e) {
    if (count++ == 0) {
      char* text = xercesc::XMLString::transcode(e.getMessage());
      first = text;
      xercesc::XMLString::release(&text);
    }
  }
};

inline void start() {
  static const bool started = (xercesc::XMLPlatformUtils::Initialize(), true);
  (void)started;
}

inline std::u16string wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Errors met while loading the XML Schema file as a grammar (-1: none made).
inline int schemaLoadErrors(const std::string& path, std::string* first = nullptr) {
  start();
  xercesc::XercesDOMParser parser;
  Errors errors;
  parser.setErrorHandler(&errors);
  parser.setDoNamespaces(true);
  parser.setDoSchema(true);
  parser.setValidationSchemaFullChecking(true);
  const std::u16string file = wide(path);
  const xercesc::Grammar* grammar =
      parser.loadGrammar(file.c_str(), xercesc::Grammar::SchemaGrammarType, true);
  if (first) *first = errors.first;
  return grammar ? errors.count : -1;
}

// Validation errors of the document against the schema file (targetNamespace
// empty: a schema without one).
inline int schemaErrors(const std::string& document, const std::string& path,
                        const std::string& targetNamespace = "", std::string* first = nullptr) {
  start();
  xercesc::XercesDOMParser parser;
  Errors errors;
  parser.setErrorHandler(&errors);
  parser.setDoNamespaces(true);
  parser.setDoSchema(true);
  parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
  const std::u16string location =
      wide(targetNamespace.empty() ? path : targetNamespace + " " + path);
  if (targetNamespace.empty())
    parser.setExternalNoNamespaceSchemaLocation(location.c_str());
  else
    parser.setExternalSchemaLocation(location.c_str());
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()),
                                    document.size(), u"sample.xml", false);
  parser.parse(source);
  if (first) *first = errors.first;
  return errors.count;
}

// Validation errors of the document against the DTD file, read as a
// parameter entity of the document type in front of the document: what
// an external subset holds, without the record Xerces-C 3.2.4 loses of
// every external subset it reads.
inline int dtdErrors(const std::string& document, const std::string& root, const std::string& path,
                     std::string* first = nullptr) {
  start();
  xercesc::XercesDOMParser parser;
  Errors errors;
  parser.setErrorHandler(&errors);
  parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
  const std::string text =
      "<!DOCTYPE " + root + " [<!ENTITY % dtd SYSTEM \"" + path + "\"> %dtd;]>" + document;
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                    u"sample.xml", false);
  parser.parse(source);
  if (first) *first = errors.first;
  return errors.count;
}

}  // namespace xml_check
