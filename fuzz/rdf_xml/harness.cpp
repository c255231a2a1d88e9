// The RDF/XML reader on arbitrary definition text, parsed as stored
// definitions are.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "vobcore/rdf/parser.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    xercesc::DOMDocument* doc = vobParseDoc(data, static_cast<uint32_t>(size), 0x0A, nullptr);
    std::unique_ptr<xercesc::DOMDocument, void (*)(xercesc::DOMDocument*)> owned(
        doc, [](xercesc::DOMDocument* d) { d->release(); });
    RdfParserContext context;
    context.addDefaultSchema(u"fuzz");
    std::unique_ptr<Rdf> rdf(RdfParser().parseRdf(doc, context, u""));
  } catch (const VobError&) {
    // Refused input is the expected outcome.
  }
  return 0;
}
