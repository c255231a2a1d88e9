// The outside judge of the own-schemas road: validates a document with
// Xerces-C alone, against the XML Schema files given or against the DTD
// its document type declaration names, and prints "valid" or "invalid".
//   xerces_judge DOC                      (a DTD)
//   xerces_judge DOC NAMESPACE SCHEMA     (XML Schema; includes and imports
//                                          found beside it)
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdio>
#include <string>

// The judge reads the document's DTD as Xerces-C alone reads it, as the
// external subset, of which Xerces-C 3.2.4 loses a record each time: that
// loss is let pass here and nowhere else in the road.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:xercesc_3_2::XMLScanner::scanProlog\n";
}

namespace {

struct Counter : xercesc::HandlerBase {
  int errors = 0;
  void error(const xercesc::SAXParseException& e) override { report(e); }
  void fatalError(const xercesc::SAXParseException& e) override { report(e); }
  void report(const xercesc::SAXParseException& e) {
    char* text = xercesc::XMLString::transcode(e.getMessage());
    std::fprintf(stderr, "%llu:%llu %s\n", static_cast<unsigned long long>(e.getLineNumber()),
                 static_cast<unsigned long long>(e.getColumnNumber()), text);
    xercesc::XMLString::release(&text);
    ++errors;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: xerces_judge DOC [NAMESPACE SCHEMA]\n");
    return 2;
  }
  xercesc::XMLPlatformUtils::Initialize();
  int errors = 0;
  {
    xercesc::XercesDOMParser parser;
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
    parser.setDoNamespaces(true);
    if (argc == 4) {
      parser.setDoSchema(true);
      parser.setValidationSchemaFullChecking(true);
      const std::string location = std::string(argv[2]) + " " + argv[3];
      XMLCh* text = xercesc::XMLString::transcode(location.c_str());
      parser.setExternalSchemaLocation(text);
      xercesc::XMLString::release(&text);
    }
    Counter counter;
    parser.setErrorHandler(&counter);
    parser.parse(argv[1]);
    errors = counter.errors;
  }
  xercesc::XMLPlatformUtils::Terminate();
  std::puts(errors ? "invalid" : "valid");
  return 0;
}
