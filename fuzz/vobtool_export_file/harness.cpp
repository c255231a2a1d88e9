// The export-file reader on arbitrary files: parsed as the import tool
// parses them, read into prepared entries without a directory. Refusals
// are expected; crashes, leaks and unbounded work are not.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "vobdom/xml_parser.h"
#include "vobmf/msg_format_module.h"
#include "vobtool/export_file.h"
#include "vobutil/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (vobInitMsgFormatApi(), true);
  (void)installed;
  struct ReleaseDoc {
    void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
  };
  try {
    const std::unique_ptr<xercesc::DOMDocument, ReleaseDoc> doc(
        vobParseDoc(data, static_cast<uint32_t>(size),
                    VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY, nullptr));
    VobImportFile reader(nullptr);
    reader.read(*doc, "fuzz");
  } catch (const VobError&) {
    // Refused input is the expected outcome.
  }
  return 0;
}
