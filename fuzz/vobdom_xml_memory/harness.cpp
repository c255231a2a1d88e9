// XML text from memory, as messages and stored definitions arrive: the
// first byte picks the parse options, the rest is the document. A document
// that parses must parse again after the writer wrote it, in UTF-8 and in
// code pages that lack most characters, unless the writer reported that it
// had to substitute characters (in names, comments or processing
// instructions, where no reference can stand for them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"

namespace {

struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};
using DocPtr = std::unique_ptr<xercesc::DOMDocument, DocRelease>;

class StringOutput : public VobOutputStream {
 public:
  void write(const void* data, uint32_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t options =
      data[0] & (VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY | VOB_PARSE_NAMESPACES);
  DocPtr doc;
  try {
    doc.reset(vobParseDoc(data + 1, static_cast<uint32_t>(size - 1), options, nullptr));
  } catch (const VobError&) {
    return 0;  // refused input is the expected outcome
  }
  if (!doc) std::abort();
  for (const char* encoding : {"UTF-8", "ISO-8859-1", "IBM-037"}) {
    StringOutput out;
    uint32_t substitutions = 0;
    vobWriteNode(doc.get(), out, VOB_WRITE_XML_DECL | (data[0] & VOB_WRITE_MARGINS), encoding,
                 nullptr, &substitutions);
    if (substitutions) continue;
    try {
      DocPtr back(vobParseDoc(out.bytes.data(), static_cast<uint32_t>(out.bytes.size()),
                              options & VOB_PARSE_NAMESPACES, nullptr));
    } catch (const VobError&) {
      std::abort();
    }
  }
  return 0;
}
