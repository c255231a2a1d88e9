#include "flat_xml_reader.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "flat_xml_events.h"
#include "flat_xml_scan.h"
#include "vobdom/document_end.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/encoding_recognizer.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr XMLSize_t kEntityExpansionLimit = 1000;

// The SAX reader's attributes as the events read them.
class SaxAttributes final : public ZemFlatXmlAttributes {
 public:
  explicit SaxAttributes(const xercesc::Attributes& attributes) : attributes_(attributes) {}
  size_t count() const override { return attributes_.getLength(); }
  std::u16string_view name(size_t i) const override { return attributes_.getQName(i); }
  std::u16string_view value(size_t i) const override { return attributes_.getValue(i); }

 private:
  const xercesc::Attributes& attributes_;
};

// The SAX reader's calls handed to the events of the read.
class SaxEvents : public xercesc::DefaultHandler {
 public:
  ZemFlatXmlEvents events;

  void startElement(const XMLCh*, const XMLCh*, const XMLCh* qname,
                    const xercesc::Attributes& attributes) override {
    events.startElement(qname, SaxAttributes(attributes));
  }
  void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override { events.endElement(); }
  void characters(const XMLCh* chars, const XMLSize_t length) override {
    events.characters(std::u16string_view(chars, length));
  }
  void ignorableWhitespace(const XMLCh*, const XMLSize_t) override { events.ignorableWhitespace(); }
  void processingInstruction(const XMLCh*, const XMLCh*) override { events.markup(); }
  void comment(const XMLCh*, const XMLSize_t) override { events.markup(); }
  void startCDATA() override { events.startCDATA(); }
  void startDTD(const XMLCh*, const XMLCh*, const XMLCh*) override { events.startDTD(); }
  void setDocumentLocator(const xercesc::Locator* const locator) override { locator_ = locator; }
  // Content after the root that the scanner stopped short of: the DOM road
  // reads the document again and reports it.
  void endDocument() override {
    if (vobUnreadAfterRoot(locator_))
      throw xercesc::SAXParseException(kVobContentAfterRoot, *locator_);
  }

  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& failure) override { throw failure; }
  void fatalError(const xercesc::SAXParseException& failure) override { throw failure; }

 private:
  const xercesc::Locator* locator_ = nullptr;
};

// Set by tests between reads; read by every thread.
std::atomic<bool> scanOn{true};

// The prolog of a document in an encoding of ASCII or UTF-16 units: the
// unit at an index, 0 past the end.
class PrologUnits {
 public:
  PrologUnits(const char* bytes, size_t length, size_t width, bool little)
      : bytes_(reinterpret_cast<const unsigned char*>(bytes)),
        length_(length),
        width_(width),
        little_(little) {}
  char16_t at(size_t i) const {
    const size_t from = i * width_;
    if (from + width_ > length_) return 0;
    if (width_ == 1) return bytes_[from];
    return static_cast<char16_t>(little_ ? bytes_[from] | bytes_[from + 1] << 8
                                         : bytes_[from] << 8 | bytes_[from + 1]);
  }
  bool startsWith(size_t i, std::u16string_view text) const {
    for (size_t k = 0; k < text.size(); ++k)
      if (at(i + k) != text[k]) return false;
    return true;
  }
  // Just after the next `text` from i; 0 when there is none.
  size_t after(size_t i, std::u16string_view text) const {
    for (; i * width_ < length_; ++i)
      if (startsWith(i, text)) return i + text.size();
    return 0;
  }

 private:
  const unsigned char* bytes_;
  size_t length_;
  size_t width_;
  bool little_;
};

bool isPrologSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// Whether the XML declaration, where there is one, names a version the DOM
// parser builds a document of: the SAX reader takes any "1." version.
bool plainVersion(const PrologUnits& units) {
  if (!units.startsWith(0, u"<?xml") || !isPrologSpace(units.at(5))) return true;
  size_t at = 5;
  while (isPrologSpace(units.at(at))) ++at;
  if (!units.startsWith(at, u"version")) return false;  // the reader reports it
  at += 7;
  while (isPrologSpace(units.at(at))) ++at;
  if (units.at(at++) != u'=') return false;
  while (isPrologSpace(units.at(at))) ++at;
  const char16_t quote = units.at(at++);
  if (quote != u'"' && quote != u'\'') return false;
  return (units.startsWith(at, u"1.0") || units.startsWith(at, u"1.1")) &&
         units.at(at + 3) == quote;
}

// Whether the prolog before the root holds only a declaration (of a version
// the DOM builds), comments, processing instructions and white space: the
// reader skips a document type, and its definitions (entities, default
// attributes) are the DOM road's to read. False too for encodings of other
// units (EBCDIC, UCS-4).
bool plainProlog(const char* bytes, size_t length, std::u16string_view encoding) {
  const bool utf16 = encoding.find(u"16") != std::u16string_view::npos;
  if (!utf16 && encoding.find(u"UCS") != std::u16string_view::npos) return false;
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes);
  size_t skip = 0;
  bool little = encoding.find(u"LE") != std::u16string_view::npos;
  if (utf16 && length >= 2 &&
      ((raw[0] == 0xFF && raw[1] == 0xFE) || (raw[0] == 0xFE && raw[1] == 0xFF))) {
    little = raw[0] == 0xFF;
    skip = 2;
  } else if (!utf16 && length >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF) {
    skip = 3;
  }
  const PrologUnits units(bytes + skip, length - skip, utf16 ? 2 : 1, little);
  if (!plainVersion(units)) return false;
  size_t at = 0;
  for (;;) {
    while (isPrologSpace(units.at(at))) ++at;
    if (units.at(at) != u'<') return false;  // not ASCII-like: EBCDIC or broken
    if (units.startsWith(at, u"<?")) {
      at = units.after(at, u"?>");
    } else if (units.startsWith(at, u"<!--")) {
      at = units.after(at + 4, u"-->");
    } else {
      // A document type, or the root.
      return !units.startsWith(at, u"<!");
    }
    if (at == 0) return false;
  }
}

// The ASCII bytes of a name, or none for a name beyond ASCII.
std::string asciiBytes(std::u16string_view name) {
  std::string bytes;
  for (char16_t unit : name) {
    if (unit >= 0x80) return {};
    bytes += static_cast<char>(unit);
  }
  return bytes;
}

// A SAX reader set up for messages: the well-formedness scanner (no
// grammar is built for the document), no namespaces, no validation, no
// external DTD or entity, entity expansion bounded.
struct FlatReader {
  FlatReader() {
    zemDomInit();
    reader.reset(xercesc::XMLReaderFactory::createXMLReader());
    using xercesc::XMLUni;
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &security);
    reader->setContentHandler(&events);
    reader->setLexicalHandler(&events);
    reader->setErrorHandler(&events);
  }

  xercesc::SecurityManager security;
  SaxEvents events;
  std::unique_ptr<xercesc::SAX2XMLReader> reader;
  bool busy = false;
};

thread_local std::unique_ptr<FlatReader> threadReader;

bool readWith(FlatReader& flat, const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
              const char* hint, ZemRecordPlan::Texts& texts) {
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), length, u"flat",
                                    false);
  const VobUniString encoding = vobRecognizeEncoding(source, hint && *hint ? hint : nullptr);
  if (!plainProlog(bytes, length, std::u16string_view(encoding.data(), encoding.length())))
    return false;
  flat.events.events.start(layout, texts);
  // A refused document is read to its end: refusals are rare, and the
  // reader stays ready for the next document.
  flat.reader->parse(source);
  return flat.events.events.finish();
}

// Reads with the thread's SAX reader.
bool readWithSax(const ZemFlatXmlLayout& layout, const char* bytes, size_t length, const char* hint,
                 ZemRecordPlan::Texts& texts) {
  // A read inside a read (none today) would get a reader of its own.
  std::unique_ptr<FlatReader> own;
  FlatReader* flat = threadReader.get();
  try {
    if (flat == nullptr) {
      threadReader = std::make_unique<FlatReader>();
      flat = threadReader.get();
    } else if (flat->busy) {
      own = std::make_unique<FlatReader>();
      flat = own.get();
    }
  } catch (...) {
    return false;
  }
  flat->busy = true;
  bool read = false;
  try {
    read = readWith(*flat, layout, bytes, length, hint, texts);
    flat->busy = false;
  } catch (...) {
    // The DOM road reads the document again and reports what failed; a
    // reader left in the middle of a document is not used again.
    if (flat == threadReader.get()) threadReader.reset();
    return false;
  }
  return read;
}

}  // namespace

ZemFlatXmlLayout::ZemFlatXmlLayout(std::u16string root, std::vector<std::u16string> names,
                                   bool trimSpaces)
    : root_(std::move(root)), names_(std::move(names)), trimSpaces_(trimSpaces) {
  for (size_t i = 0; i < names_.size(); ++i) index_.emplace(names_[i], i);
  indexBytes();
}

ZemFlatXmlLayout::ZemFlatXmlLayout(std::u16string root, std::vector<Node> nodes, size_t spans,
                                   bool trimSpaces)
    : root_(std::move(root)), nodes_(std::move(nodes)), spans_(spans), trimSpaces_(trimSpaces) {
  indexBytes();
}

void ZemFlatXmlLayout::indexBytes() {
  rootBytes_ = asciiBytes(root_);
  for (const std::u16string& name : names_) nameBytes_.push_back(asciiBytes(name));
  // The first of a name wins, as in the index of units.
  for (size_t i = 0; i < nameBytes_.size(); ++i)
    if (!nameBytes_[i].empty()) byteIndex_.emplace(nameBytes_[i], i);
  for (Node& node : nodes_) node.bytes = asciiBytes(node.name);
}

size_t ZemFlatXmlLayout::find(std::u16string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? npos : found->second;
}

size_t ZemFlatXmlLayout::find(std::string_view name) const {
  const auto found = byteIndex_.find(name);
  return found == byteIndex_.end() ? npos : found->second;
}

void zemSetFlatXmlScan(bool on) { scanOn.store(on, std::memory_order_relaxed); }

bool zemReadFlatXml(const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
                    const char* hint, ZemFlatXmlTexts& texts) {
  if (scanOn.load(std::memory_order_relaxed)) {
    ZemFlatXmlByteEvents events;
    events.start(layout, texts.utf8);
    texts.inUtf8 = true;
    if (zemScanFlatXml(bytes, length, hint, events) == ZemFlatScan::READ) return events.finish();
  }
  texts.inUtf8 = false;
  return readWithSax(layout, bytes, length, hint, texts.units);
}

bool zemReadFlatXml(const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
                    const char* hint, ZemRecordPlan::Texts& texts) {
  ZemFlatXmlTexts read;
  if (!zemReadFlatXml(layout, bytes, length, hint, read)) return false;
  if (!read.inUtf8) {
    texts = std::move(read.units);
    return true;
  }
  // The scan's UTF-8 is well-formed: its units are those the reader gives,
  // and each span starts and ends between characters.
  const std::string& utf8 = read.utf8.units;
  if (!vobUtf8ToUtf16(utf8.data(), static_cast<uint32_t>(utf8.size()), texts.units)) return false;
  std::vector<uint32_t> unitAt(utf8.size() + 1);
  uint32_t units = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unitAt[i] = units;
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  unitAt[utf8.size()] = units;
  texts.spans.clear();
  for (const auto& [from, size] : read.utf8.spans) {
    if (from == ZemRecordPlan::kAbsent)
      texts.spans.emplace_back(from, size);
    else
      texts.spans.emplace_back(unitAt[from], unitAt[from + size] - unitAt[from]);
  }
  return true;
}
