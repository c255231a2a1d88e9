// A small element tree read by Expat from one document: names and trimmed
// texts only. Bounded in elements, depth and attributes; a document type
// declaration stops the parse, so no entity is ever declared or expanded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hoz {

inline constexpr size_t kMaxXmlElements = 1024;
inline constexpr size_t kMaxXmlDepth = 8;
inline constexpr size_t kMaxXmlAttributes = 8;
// A chunk of character data this long or longer is refused.
inline constexpr size_t kMaxXmlChunk = 2048;

struct XmlElement {
  std::string name;
  std::string text;
  std::vector<std::unique_ptr<XmlElement>> children;
  XmlElement* parent = nullptr;
};

struct XmlTree {
  std::unique_ptr<XmlElement> root;
  // Empty when the parse succeeded; otherwise the note of the failure.
  std::string error;
  // The failure came from the parser (the text is worth a dump).
  bool parserError = false;
};

XmlTree ParseXmlTree(const char* text, size_t length);

// Depth first, an element before its children: the first named so.
const XmlElement* FindXmlElement(const XmlElement* root, std::string_view name);

}  // namespace hoz
