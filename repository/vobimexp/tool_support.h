// What the library's areas share inside it: UTF-16 text in the process
// code page, a releaser for DOM documents, and the nesting bound of
// namespaces read from a directory or a file.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>

#include <string>

#include "vobutil/text_conversion.h"

namespace vobtool {

// Namespaces nest in the directory and in files; a deeper tree is refused,
// not recursed.
inline constexpr int kMaxNamespaceDepth = 256;

inline std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

struct ReleaseDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

}  // namespace vobtool
