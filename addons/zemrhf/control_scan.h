// A bounded look at a control document before any XML parser sees it: its
// size, nesting, attributes and texts, and its root element. Declarations,
// DTDs and entity definitions are refused outright, so no parser is ever
// asked to resolve anything outside the document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemrhf {

inline constexpr std::size_t kMaxDocument = 64 * 1024;
inline constexpr int kMaxDepth = 8;
inline constexpr int kMaxAttributes = 8;
inline constexpr std::size_t kMaxName = 64;
inline constexpr std::size_t kMaxText = 4096;

// The root element's name when data is a single, well-bounded element
// tree; empty when any bound is broken or the form is not followed.
std::string controlRoot(std::string_view data);

// Whether name is one of the control documents.
bool isControlDocument(std::string_view name);

}  // namespace zemrhf
