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
  };
  ZemFlatXmlLayout(std::u16string root, std::vector<Node> nodes, size_t spans, bool trimSpaces);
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
  // Leading and trailing white space is dropped, as the DOM parser does
  // unless the definition preserves it.
  bool trimSpaces() const { return trimSpaces_; }

 private:
  std::u16string root_;
  std::vector<std::u16string> names_;
  std::unordered_map<std::u16string_view, size_t> index_;
  std::vector<Node> nodes_;
  size_t spans_ = 0;
  bool trimSpaces_;
  bool schemaInstance_ = false;
};

// Whether the text of an element of a schema type is one the typed road
// reads as the record's own step reads it: no white space at its ends, an
// xs:int of plain digits within 32 bits, an xs:decimal of plain digits with
// at most one point between them (the step bounds them further).
bool zemFlatTypedText(ZemTypedText type, std::u16string_view text);

// Reads `bytes` (encoding recognised as the DOM road does, `hint` the
// encoding it is given) into one span of `texts` per item of the layout;
// false when the caller must take the DOM road. A document of the plain
// subset is scanned without a parser (flat_xml_scan.h), any other is read
// by a SAX reader its thread keeps.
bool zemReadFlatXml(const ZemFlatXmlLayout& layout, const char* bytes, size_t length,
                    const char* hint, ZemRecordPlan::Texts& texts);
// Off: every document goes to the SAX reader (for tests that compare the
// scan with it).
void zemSetFlatXmlScan(bool on);
