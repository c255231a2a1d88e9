// Writing a document of plain elements (no comments or processing
// instructions, attributes only as written text; each element holds text
// or elements, not both)
// without a DOM, byte for byte as VobDomWriter writes the same document.
#pragma once

#include <cstdint>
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
