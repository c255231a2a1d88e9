// Both flat roads against the DOM road through stored maps on arbitrary
// bytes: byte 0 picks a map of records to XML (the record read straight
// from its bytes, or its tree, to XML written without a DOM) or of XML to
// records (the document read by a SAX reader), the rest is the input. The
// output with the flat roads on must be the DOM road's: the same bytes, or
// the same error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conv_fixture.h"

namespace {

const char16_t* const kMaps[] = {
    // records to XML
    u"flatCopy", u"flatFields", u"flatShuffled", u"flatNested", u"flatTo16", u"kindsCopy",
    u"kindsFields", u"kindsToLatin", u"orderToXml", u"countedToXml", u"paddedCopy",
    // XML to records
    u"xmlToFlat", u"xml16ToFlat", u"keptToFlat", u"xmlToKinds", u"xmlToOrder", u"xmlToCounted",
    u"xmlToPadded", u"xmlToFlatFields"};
constexpr size_t kMapCount = sizeof(kMaps) / sizeof(kMaps[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool stored = !conv_test::directoryUrl().empty();
  if (!stored || size < 1 || size > 16 * 1024) return 0;
  const char16_t* map = kMaps[data[0] % kMapCount];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string dom = conv_test::roadOutput(map, input, false);
  const std::string flat = conv_test::roadOutput(map, input, true);
  if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "%s\n", dom.c_str());
  if (flat == dom) return 0;
  fprintf(stderr, "flat road:\n%s\nDOM road:\n%s\n", flat.c_str(), dom.c_str());
  abort();
}
