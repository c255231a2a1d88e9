// Writing a document of plain elements (no comments or processing
// instructions, attributes only as written text; each element holds text
// or elements, not both)
// without a DOM, byte for byte as VobDomWriter writes the same document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vobdom_export.h"
#include "vobutil/output_stream.h"

struct VobFlatElement {
  static constexpr uint32_t kNone = UINT32_MAX;
  std::u16string_view name;
  // The start tag's attributes as they are written (each after a space,
  // escaped), or empty.
  std::u16string_view attributes;
  // The text of an element without children (empty: no text node).
  std::u16string_view text;
  // Or its text as bytes of a single-byte code page, each the unit the
  // document's byte table gives (used when `text` is empty).
  std::string_view bytes;
  // Indexes into the element list.
  uint32_t firstChild = kNone;
  uint32_t nextSibling = kNone;
};

// Writes the document whose root element is elements[root] as vobWriteNode
// writes a document node with the same options and encoding (so
// VOB_WRITE_CHILDREN_ONLY leaves the declaration out, and there is no
// document type to write) and returns the encoding name used. Children
// are followed only as deep as the list is long. `byteUnits` (256 units,
// one a byte) reads the elements' `bytes`; without it they have none.
VOBDOM_EXPORT std::u16string vobWriteFlatDocument(const std::vector<VobFlatElement>& elements,
                                                  uint32_t root, VobOutputStream& stream,
                                                  uint32_t options, const char* encoding,
                                                  const char16_t* byteUnits = nullptr);

// A document of plain elements whose every leaf holds text, laid out once:
// the UTF-8 bytes between the leaves' texts as vobWriteFlatDocument writes
// them, so that a write only adds the texts.
class VOBDOM_EXPORT VobFlatTemplate {
 public:
  // The layout of the elements' document (their texts do not count), or
  // null unless the options and encoding give a UTF-8 target written
  // without references (the one vobWriteFlatDocument writes itself) and
  // the names write as UTF-8.
  static std::unique_ptr<VobFlatTemplate> make(const std::vector<VobFlatElement>& elements,
                                               uint32_t root, uint32_t options,
                                               const char* encoding);

  // The leaves, in the order their texts are written.
  const std::vector<uint32_t>& leaves() const { return leaves_; }
  // Writes the document with texts[i] the text of leaves()[i], as bytes of
  // a single-byte code page whose units `byteUnits` gives (256); the same
  // bytes as vobWriteFlatDocument of the elements with those texts.
  void write(const std::string_view* texts, const char16_t* byteUnits,
             VobOutputStream& stream) const;
  // The encoding name vobWriteFlatDocument returns for the document.
  const std::u16string& encodingName() const { return encoding_; }

 private:
  VobFlatTemplate() = default;

  std::vector<uint32_t> leaves_;
  // pieces_[i] goes before the text of leaf i, the last one after them all.
  std::vector<std::string> pieces_;
  uint32_t options_ = 0;
  std::u16string encoding_;
};
