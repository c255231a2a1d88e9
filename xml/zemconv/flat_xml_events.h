// The events of one read of a flat record's document, whichever scanner
// reports them: the root's children matched by name in document order, the
// texts of the fields, and whether anything was met that the DOM road may
// read otherwise (then the read is refused and the DOM road runs). The scan
// of plain documents reports in UTF-8 (names, attributes and texts as the
// bytes stand), the SAX reader in units.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "flat_xml_reader.h"

// The attributes of one start tag, as a scanner holds them.
template <typename Unit>
class ZemFlatXmlAttributesOf {
 public:
  virtual size_t count() const = 0;
  virtual std::basic_string_view<Unit> name(size_t i) const = 0;
  virtual std::basic_string_view<Unit> value(size_t i) const = 0;

 protected:
  ~ZemFlatXmlAttributesOf() = default;
};

template <typename Unit>
class ZemFlatXmlEventsOf {
 public:
  using Text = std::basic_string_view<Unit>;
  using Attributes = ZemFlatXmlAttributesOf<Unit>;
  using Texts = ZemRecordPlan::TextsOf<Unit>;
  static constexpr size_t kNoItem = ZemFlatXmlLayout::npos;
  // Documents of flat records are shallow: deeper ones go the DOM road.
  static constexpr size_t kMaxDepth = 64;

  // Readies the events for one document into `texts`.
  void start(const ZemFlatXmlLayout& layout, Texts& texts);
  bool refused() const { return refused_; }
  // Whether a field's text is being gathered.
  bool inField() const { return field_ != kNoItem; }
  // Where a field's text is gathered (what characters would append to),
  // or null outside a field.
  std::basic_string<Unit>* fieldUnits() { return inField() ? &texts_->units : nullptr; }
  size_t depth() const { return depth_; }

  void startElement(Text qname, const Attributes& attributes);
  void endElement();
  void characters(Text chars);
  // Text outside the fields that is not all white space.
  void otherText() {
    // Between the elements of groups only the margins are expected.
    if (layout_->nested()) refuse();
  }
  void ignorableWhitespace() {
    if (inField()) refuse();
  }
  // A comment or a processing instruction.
  void markup() {
    if (inField() || (layout_->nested() && depth_ > 0)) refuse();
  }
  void startCDATA() {
    if (inField() || layout_->nested()) refuse();
  }
  // A document type may give defaults, entities and attributes.
  void startDTD() { refuse(); }

  // After the document's end: whether the read gave every field its text
  // (every element of a nested layout was met, but occurrences a count
  // may leave out).
  bool finish();

 private:
  void refuse() { refused_ = true; }
  void nextNode(Text name, const Attributes& attributes);
  bool skip();
  size_t match(Text name);
  bool plainRoot(const Attributes& attributes) const;
  void close();

  const ZemFlatXmlLayout* layout_ = nullptr;
  Texts* texts_ = nullptr;
  size_t depth_ = 0;
  size_t cursor_ = 0;
  size_t field_ = kNoItem;
  const ZemFlatXmlLayout::Node* typed_ = nullptr;  // the field's node, when typed
  size_t fieldDepth_ = 0;                          // the field's element's
  size_t from_ = 0;
  bool refused_ = false;
};

// The SAX reader's events, in units.
using ZemFlatXmlAttributes = ZemFlatXmlAttributesOf<char16_t>;
using ZemFlatXmlEvents = ZemFlatXmlEventsOf<char16_t>;
// The scan's, in UTF-8.
using ZemFlatXmlByteAttributes = ZemFlatXmlAttributesOf<char>;
using ZemFlatXmlByteEvents = ZemFlatXmlEventsOf<char>;

extern template class ZemFlatXmlEventsOf<char16_t>;
extern template class ZemFlatXmlEventsOf<char>;
