#include "flat_xml_reader.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <limits>
#include <memory>
#include <utility>

#include "vobdom/dom_helpers.h"
#include "vobdom/encoding_recognizer.h"
#include "vobutil/text_conversion.h"

namespace {

using Span = std::pair<uint32_t, uint32_t>;
constexpr Span kMissing{std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()};
constexpr Span kAbsent{ZemRecordPlan::kAbsent, 0};
// Documents of flat records are shallow: deeper ones go the DOM road.
constexpr size_t kMaxDepth = 64;
constexpr XMLSize_t kEntityExpansionLimit = 1000;
constexpr size_t kNoItem = ZemFlatXmlLayout::npos;
constexpr std::u16string_view kSchemaInstance = u"http://www.w3.org/2001/XMLSchema-instance";

// The events of one read: the root's children by name, the texts of the
// fields, and whether anything was met that the DOM road may read
// otherwise.
class FlatEvents : public xercesc::DefaultHandler {
 public:
  void start(const ZemFlatXmlLayout& layout, ZemRecordPlan::Texts& texts) {
    layout_ = &layout;
    texts_ = &texts;
    texts.units.clear();
    texts.spans.assign(layout.spans(), kMissing);
    depth_ = 0;
    cursor_ = 0;
    field_ = kNoItem;
    typed_ = nullptr;
    refused_ = false;
  }
  bool refused() const { return refused_; }

  void startElement(const XMLCh*, const XMLCh*, const XMLCh* qname,
                    const xercesc::Attributes& attributes) override {
    if (++depth_ > kMaxDepth) return refuse();
    if (depth_ == 1) {
      // The root: its attributes could fill fields too.
      if (layout_->root() != qname || !plainRoot(attributes)) refuse();
      return;
    }
    if (field_ != kNoItem) return refuse();  // an element inside a field
    if (layout_->nested()) return nextNode(qname, attributes);
    if (depth_ != 2) return;  // inside an element no field takes
    const size_t item = match(qname);
    // The first element of a name fills its field; others are passed by.
    if (item == kNoItem || texts_->spans[item] != kMissing) return;
    if (attributes.getLength() != 0) return refuse();
    typed_ = nullptr;
    field_ = item;
    fieldDepth_ = depth_;
    from_ = texts_->units.size();
  }

  void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override {
    if (depth_-- == fieldDepth_ && field_ != kNoItem) {
      close();
      field_ = kNoItem;
    }
  }

  void characters(const XMLCh* chars, const XMLSize_t length) override {
    if (field_ != kNoItem) {
      texts_->units.append(chars, length);
      return;
    }
    // Between the elements of groups only the margins are expected.
    if (layout_->nested())
      for (XMLSize_t i = 0; i < length; ++i)
        if (!vobIsWhiteSpace(chars[i])) return refuse();
  }
  void ignorableWhitespace(const XMLCh*, const XMLSize_t) override {
    if (field_ != kNoItem) refuse();
  }
  void processingInstruction(const XMLCh*, const XMLCh*) override {
    if (field_ != kNoItem || (layout_->nested() && depth_ > 0)) refuse();
  }
  void comment(const XMLCh*, const XMLSize_t) override {
    if (field_ != kNoItem || (layout_->nested() && depth_ > 0)) refuse();
  }
  void startCDATA() override {
    if (field_ != kNoItem || layout_->nested()) refuse();
  }
  // Every element of a nested layout was met, but occurrences a count
  // may leave out.
  bool complete() {
    if (!layout_->nested()) return true;
    while (cursor_ < layout_->nodes().size() && skip()) {
    }
    return cursor_ == layout_->nodes().size();
  }
  // A document type may give defaults, entities and attributes.
  void startDTD(const XMLCh*, const XMLCh*, const XMLCh*) override { refuse(); }

  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& failure) override { throw failure; }
  void fatalError(const xercesc::SAXParseException& failure) override { throw failure; }

 private:
  void refuse() { refused_ = true; }

  // The next element of a nested layout must be the next node, where the
  // node is.
  void nextNode(const XMLCh* name, const xercesc::Attributes& attributes) {
    const std::vector<ZemFlatXmlLayout::Node>& nodes = layout_->nodes();
    const auto matches = [&](const ZemFlatXmlLayout::Node& node) {
      return node.depth + 2 == depth_ && node.name == name;
    };
    while (cursor_ < nodes.size() && !matches(nodes[cursor_]) && skip()) {
    }
    if (cursor_ >= nodes.size()) return refuse();
    const ZemFlatXmlLayout::Node& node = nodes[cursor_++];
    if (!matches(node) || attributes.getLength() != 0) return refuse();
    if (node.span == kNoItem) return;
    typed_ = node.typed ? &node : nullptr;
    field_ = node.span;
    fieldDepth_ = depth_;
    from_ = texts_->units.size();
  }

  // Passes by the occurrence at the cursor and those after it when a count
  // decides them; false when it is no such occurrence.
  bool skip() {
    const std::vector<ZemFlatXmlLayout::Node>& nodes = layout_->nodes();
    const size_t to = nodes[cursor_].skipTo;
    if (to == kNoItem) return false;
    for (; cursor_ < to; ++cursor_)
      if (nodes[cursor_].span != kNoItem) texts_->spans[nodes[cursor_].span] = kAbsent;
    return true;
  }

  size_t match(const XMLCh* name) {
    const std::vector<std::u16string>& names = layout_->names();
    if (cursor_ < names.size() && names[cursor_] == name) return cursor_++;
    const size_t found = layout_->find(name);
    if (found != kNoItem) cursor_ = found + 1;
    return found;
  }

  // No attribute, or the schema instance's declaration and no-namespace
  // schema location where the layout allows them.
  bool plainRoot(const xercesc::Attributes& attributes) const {
    if (attributes.getLength() == 0) return true;
    if (!layout_->schemaInstance()) return false;
    bool declared = false;
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
      const std::u16string_view name = attributes.getQName(i);
      if (name == u"xmlns:xsi") {
        if (std::u16string_view(attributes.getValue(i)) != kSchemaInstance) return false;
        declared = true;
      } else if (name != u"xsi:noNamespaceSchemaLocation") {
        return false;
      }
    }
    return declared;
  }

  // The field's text as the DOM parser leaves it.
  void close() {
    std::u16string& units = texts_->units;
    size_t first = from_;
    size_t last = units.size();
    if (typed_ != nullptr &&
        !zemFlatTypedText(typed_->text, std::u16string_view(units).substr(first, last - first)))
      return refuse();
    if (layout_->trimSpaces()) {
      while (first < last && vobIsWhiteSpace(units[first])) ++first;
      while (last > first && vobIsWhiteSpace(units[last - 1])) --last;
    }
    if (units.size() > std::numeric_limits<uint32_t>::max()) return refuse();
    texts_->spans[field_] = {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first)};
  }

  const ZemFlatXmlLayout* layout_ = nullptr;
  ZemRecordPlan::Texts* texts_ = nullptr;
  size_t depth_ = 0;
  size_t cursor_ = 0;
  size_t field_ = kNoItem;
  const ZemFlatXmlLayout::Node* typed_ = nullptr;  // the field's node, when typed
  size_t fieldDepth_ = 0;                          // the field's element's
  size_t from_ = 0;
  bool refused_ = false;
};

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
  FlatEvents events;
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
  flat.events.start(layout, texts);
  // A refused document is read to its end: refusals are rare, and the
  // reader stays ready for the next document.
  flat.reader->parse(source);
  if (flat.events.refused() || !flat.events.complete()) return false;
  for (const Span& span : texts.spans)
    if (span == kMissing) return false;
  return true;
}

}  // namespace

ZemFlatXmlLayout::ZemFlatXmlLayout(std::u16string root, std::vector<std::u16string> names,
                                   bool trimSpaces)
    : root_(std::move(root)), names_(std::move(names)), trimSpaces_(trimSpaces) {
  for (size_t i = 0; i < names_.size(); ++i) index_.emplace(names_[i], i);
}

ZemFlatXmlLayout::ZemFlatXmlLayout(std::u16string root, std::vector<Node> nodes, size_t spans,
                                   bool trimSpaces)
    : root_(std::move(root)), nodes_(std::move(nodes)), spans_(spans), trimSpaces_(trimSpaces) {}

size_t ZemFlatXmlLayout::find(std::u16string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? npos : found->second;
}

bool zemReadFlatXml(const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
                    const char* hint, ZemRecordPlan::Texts& texts) {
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
