// Reads the texts of a flat record's fields out of an XML document in one
// pass of a SAX reader its thread keeps across calls: the children of the
// root matched by name in document order (a cursor over the expected
// order, a look-up for the rest), each child's text gathered as the DOM
// parser would leave it. Whatever the DOM road might read otherwise (a
// document type, attributes, comments, CDATA or elements inside a field,
// a wrong root, a missing field) makes the read give up, and the caller
// takes the DOM road, which reports what is wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "zemfmt/record_plan.h"
#include "zemfmt/typed_elements.h"

class ZemFlatXmlLayout {
 public:
  static constexpr size_t npos = SIZE_MAX;
  // The root's name and the element name of each record item, in order.
  ZemFlatXmlLayout(std::u16string root, std::vector<std::u16string> names, bool trimSpaces);
  // The elements of a record of groups and repeats, in document order: a
  // group's element before its fields', and the text span each leaf
  // fills (npos for a group). Such a document is read only when its
  // elements are exactly these, in this order, but for occurrences that
  // a count decides: from the first that is not met, those of its item
  // are passed by (their spans left {ZemRecordPlan::kAbsent, 0}).
  struct Node {
    std::u16string name;
    uint32_t depth = 0;  // 0: a child of the root
    size_t span = npos;
    // An occurrence a count decides: the node after it and the later
    // occurrences of its item.
    size_t skipTo = npos;
    // An element of a schema type: its text must read as that type reads
    // it, without white space at its ends.
    bool typed = false;
    ZemTypedText text = ZemTypedText::STRING;
    // The name as the scan compares it (set by the layout): its ASCII
    // bytes, empty for a name beyond ASCII, which the scan never reads.
    std::string bytes = {};
  };
  ZemFlatXmlLayout(std::u16string root, std::vector<Node> nodes, size_t spans, bool trimSpaces);
  // The indexes view the names: a move keeps them where they are, a copy
  // would not.
  ZemFlatXmlLayout(ZemFlatXmlLayout&&) = default;
  ZemFlatXmlLayout(const ZemFlatXmlLayout&) = delete;
  ZemFlatXmlLayout& operator=(const ZemFlatXmlLayout&) = delete;
  // The root may declare the schema instance namespace and name a schema
  // without namespace (the schema locations of a message are not
  // followed); any other attribute of the root makes the read give up.
  void allowSchemaInstance() { schemaInstance_ = true; }
  bool schemaInstance() const { return schemaInstance_; }
  bool nested() const { return !nodes_.empty(); }
  const std::vector<Node>& nodes() const { return nodes_; }
  // The spans a read fills.
  size_t spans() const { return nested() ? spans_ : names_.size(); }

  const std::u16string& root() const { return root_; }
  const std::vector<std::u16string>& names() const { return names_; }
  // The item of an element name, or npos.
  size_t find(std::u16string_view name) const;
  // The same in the units of a reader: UTF-16, or the scan's bytes.
  template <typename Unit>
  const std::basic_string<Unit>& rootIn() const;
  template <typename Unit>
  const std::vector<std::basic_string<Unit>>& namesIn() const;
  template <typename Unit>
  static const std::basic_string<Unit>& nameIn(const Node& node);
  size_t find(std::string_view name) const;
  // Leading and trailing white space is dropped, as the DOM parser does
  // unless the definition preserves it.
  bool trimSpaces() const { return trimSpaces_; }

 private:
  void indexBytes();

  std::u16string root_;
  std::vector<std::u16string> names_;
  std::unordered_map<std::u16string_view, size_t> index_;
  std::string rootBytes_;
  std::vector<std::string> nameBytes_;
  std::unordered_map<std::string_view, size_t> byteIndex_;
  std::vector<Node> nodes_;
  size_t spans_ = 0;
  bool trimSpaces_;
  bool schemaInstance_ = false;
};

// The white space the DOM parser trims (vobIsWhiteSpace's), in units or in
// UTF-8, whose other characters have no byte below 0x80.
template <typename Unit>
bool zemFlatXmlWhite(Unit unit) {
  return unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r';
}

template <typename Unit>
const std::basic_string<Unit>& ZemFlatXmlLayout::rootIn() const {
  if constexpr (std::is_same_v<Unit, char>)
    return rootBytes_;
  else
    return root_;
}

template <typename Unit>
const std::vector<std::basic_string<Unit>>& ZemFlatXmlLayout::namesIn() const {
  if constexpr (std::is_same_v<Unit, char>)
    return nameBytes_;
  else
    return names_;
}

template <typename Unit>
const std::basic_string<Unit>& ZemFlatXmlLayout::nameIn(const Node& node) {
  if constexpr (std::is_same_v<Unit, char>)
    return node.bytes;
  else
    return node.name;
}

// Whether the text of an element of a schema type is one the typed road
// reads as the record's own step reads it: no white space at its ends, an
// xs:int of plain digits within 32 bits, an xs:decimal of plain digits with
// at most one point between them (the step bounds them further).
bool zemFlatTypedText(ZemTypedText type, std::u16string_view text);
bool zemFlatTypedText(ZemTypedText type, std::string_view text);

// Reads `bytes` (encoding recognised as the DOM road does, `hint` the
// encoding it is given) into one span of `texts` per item of the layout;
// false when the caller must take the DOM road. A document of the plain
// subset is scanned without a parser (flat_xml_scan.h), any other is read
// by a SAX reader its thread keeps.
// The texts a read gives: in UTF-8 from the scan, in units from the SAX
// reader.
struct ZemFlatXmlTexts {
  ZemRecordPlan::Utf8Texts utf8;
  ZemRecordPlan::Texts units;
  bool inUtf8 = false;
};
bool zemReadFlatXml(const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
                    const char* hint, ZemFlatXmlTexts& texts);
// The same with the texts in units whichever way they were read (what the
// tests compare).
bool zemReadFlatXml(const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
                    const char* hint, ZemRecordPlan::Texts& texts);
// Off: every document goes to the SAX reader (for tests that compare the
// scan with it).
void zemSetFlatXmlScan(bool on);
