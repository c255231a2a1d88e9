// The events of one read of a flat record's document, whichever scanner
// reports them: the root's children matched by name in document order, the
// texts of the fields, and whether anything was met that the DOM road may
// read otherwise (then the read is refused and the DOM road runs).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "flat_xml_reader.h"

// The attributes of one start tag, as a scanner holds them.
class ZemFlatXmlAttributes {
 public:
  virtual size_t count() const = 0;
  virtual std::u16string_view name(size_t i) const = 0;
  virtual std::u16string_view value(size_t i) const = 0;

 protected:
  ~ZemFlatXmlAttributes() = default;
};

class ZemFlatXmlEvents {
 public:
  static constexpr size_t kNoItem = ZemFlatXmlLayout::npos;
  // Documents of flat records are shallow: deeper ones go the DOM road.
  static constexpr size_t kMaxDepth = 64;

  // Readies the events for one document into `texts`.
  void start(const ZemFlatXmlLayout& layout, ZemRecordPlan::Texts& texts);
  bool refused() const { return refused_; }
  // Whether a field's text is being gathered.
  bool inField() const { return field_ != kNoItem; }
  // Where a field's text is gathered (what characters would append to),
  // or null outside a field.
  std::u16string* fieldUnits() { return inField() ? &texts_->units : nullptr; }
  size_t depth() const { return depth_; }

  void startElement(std::u16string_view qname, const ZemFlatXmlAttributes& attributes);
  void endElement();
  void characters(std::u16string_view chars);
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
  void nextNode(std::u16string_view name, const ZemFlatXmlAttributes& attributes);
  bool skip();
  size_t match(std::u16string_view name);
  bool plainRoot(const ZemFlatXmlAttributes& attributes) const;
  void close();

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
