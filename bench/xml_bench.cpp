// A 1-MB document serialised, and parsed plus serialised: the XML helpers
// beside bare Xerces-C (XercesDOMParser and DOMLSSerializer).
#include <benchmark/benchmark.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <memory>
#include <string>

#include "comparison.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobutil/output_stream.h"

namespace {

constexpr size_t kDocumentBytes = 1 << 20;

// Orders with attributes, nested lines, escaped text and line breaks
// between elements, as a message or a stored definition has them.
std::string makeDocument() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orders>\n";
  for (int order = 0; text.size() < kDocumentBytes; ++order) {
    const std::string id = std::to_string(order);
    text += "  <order id=\"" + id + "\" status=\"open\">\n    <customer>Customer " + id +
            " &amp; Sons</customer>\n";
    for (int line = 1; line <= 3; ++line)
      text += "    <line no=\"" + std::to_string(line) + "\"><item>Widget &lt;" +
              std::to_string(line) + "&gt;</item><qty>" + std::to_string(order % 7 + line) +
              "</qty><price>9.99</price></line>\n";
    text += "    <note>Deliver before noon; call ahead.</note>\n  </order>\n";
  }
  return text + "</orders>\n";
}

const std::string& document() {
  static const std::string text = makeDocument();
  return text;
}

class StringOutput : public VobOutputStream {
 public:
  void write(const void* data, uint32_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using DocPtr = std::unique_ptr<xercesc::DOMDocument, DocRelease>;

DocPtr parseWithHelpers() {
  const std::string& text = document();
  return DocPtr(vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr));
}

size_t writeWithHelpers(const xercesc::DOMDocument* doc) {
  StringOutput out;
  out.bytes.reserve(kDocumentBytes + kDocumentBytes / 4);
  vobWriteNode(doc, out, 0, "UTF-8");
  return out.bytes.size();
}

// A parser as a user of Xerces-C sets it up for a message: no validation,
// no namespaces, no external DTD, and references expanded in place, so
// that it builds the same tree as the helpers.
DocPtr parseWithXerces() {
  const std::string& text = document();
  xercesc::XercesDOMParser parser;
  parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
  parser.setDoNamespaces(false);
  parser.setLoadExternalDTD(false);
  parser.setCreateEntityReferenceNodes(false);
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                    "bench");
  parser.parse(source);
  return DocPtr(parser.adoptDocument());
}

size_t writeWithXerces(const xercesc::DOMDocument* doc) {
  static const XMLCh kLs[] = u"LS";
  xercesc::DOMImplementation* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(kLs);
  xercesc::DOMLSSerializer* serializer = impl->createLSSerializer();
  xercesc::DOMLSOutput* output = impl->createLSOutput();
  xercesc::MemBufFormatTarget target(kDocumentBytes + kDocumentBytes / 4);
  output->setByteStream(&target);
  output->setEncoding(u"UTF-8");
  serializer->write(doc, output);
  const size_t written = target.getLen();
  output->release();
  serializer->release();
  return written;
}

void serialise(benchmark::State& state, DocPtr (*parse)(),
               size_t (*write)(const xercesc::DOMDocument*)) {
  zemDomInit();
  const DocPtr doc = parse();
  size_t written = 0;
  for (auto _ : state) benchmark::DoNotOptimize(written = write(doc.get()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
  state.counters["written"] = static_cast<double>(written);
}

void parseAndSerialise(benchmark::State& state, DocPtr (*parse)(),
                       size_t (*write)(const xercesc::DOMDocument*)) {
  zemDomInit();
  for (auto _ : state) {
    const DocPtr doc = parse();
    benchmark::DoNotOptimize(write(doc.get()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

const bool registered = [] {
  benchmark::RegisterBenchmark("xml/serialise/vobdom", serialise, parseWithHelpers,
                               writeWithHelpers)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("xml/serialise/xerces", serialise, parseWithXerces, writeWithXerces)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("xml/parse+serialise/vobdom", parseAndSerialise, parseWithHelpers,
                               writeWithHelpers)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("xml/parse+serialise/xerces", parseAndSerialise, parseWithXerces,
                               writeWithXerces)
      ->Unit(benchmark::kMillisecond);
  bench::addComparison("XML helpers: serialise a 1-MB document (peer: DOMLSSerializer)",
                       "xml/serialise/vobdom", "xml/serialise/xerces", bench::Quantity::Time);
  bench::addComparison(
      "XML helpers: parse plus serialise a 1-MB document (goal: ratio 1.5 or less)",
      "xml/parse+serialise/vobdom", "xml/parse+serialise/xerces", bench::Quantity::Time);
  return true;
}();

}  // namespace
