// Shared bits of the vobdom tests.
#pragma once

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>
#include <vector>

#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobutil/output_stream.h"

// Collects the written bytes.
class StringOutput : public VobOutputStream {
 public:
  // Appends by size, so the zero bytes of UTF-16 output are kept.
  void write(const void* data, uint32_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    ++writes;
    sizes.push_back(size);
  }
  std::string bytes;
  int writes = 0;
  std::vector<uint32_t> sizes;  // of each write
};

// Xerces documents are given back with release(), not delete.
struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using DocPtr = std::unique_ptr<xercesc::DOMDocument, DocRelease>;

// The node stays the caller's. The encoding name that vobWriteNode returns is dropped; a test that
// needs it calls that function directly.
inline std::string writeToString(const xercesc::DOMNode* node, uint32_t options,
                                 const char* encoding = nullptr) {
  StringOutput out;
  vobWriteNode(node, out, options, encoding);
  return out.bytes;
}
