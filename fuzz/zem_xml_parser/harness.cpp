// The XML core parser on arbitrary bytes: the first byte picks the options
// (validation against the document's own DTD, namespaces, trimming), the
// rest is the document. A parsed document is written back as well.
#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>

#include "vobutil/error.h"
#include "zemdom/node_writer.h"
#include "zemdom/xml_parser.h"

// Xerces-C 3.2 loses a record for every external DTD subset it reads.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:xercesc_3_2::XMLScanner::scanProlog\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t options = data[0] & (0x01 | 0x02 | 0x10 | 0x80);
  ZemAttrMap attrs;
  ZemElementList elements;
  ZemEncoding encoding;
  try {
    xercesc::DOMDocument* doc = zemParseDocImpl(data + 1, static_cast<uint32_t>(size - 1), options,
                                                nullptr, &attrs, &elements, nullptr, &encoding);
    try {
      ZemDataBuffer buffer;
      zemWriteNodeImpl(doc, buffer, 0x01, &encoding);
    } catch (const VobError&) {
      // an encoding that cannot hold every character
    }
    doc->release();
  } catch (const VobError&) {
    // not well formed, or not valid
  }
  return 0;
}
