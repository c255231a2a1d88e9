// The flat road's XML reader on arbitrary bytes, with a layout of three
// fields, of three typed fields under a root that may name its schema, or
// of a field and a group of two repeated twice, fixed or as a count says
// (picked by the first byte): a document is refused or read; a
// read gives one span inside the texts per field (or none for an occurrence
// passed by), trimmed when asked, a second read of the same bytes gives
// the same answer and texts, and so does the SAX reader where the scan of
// plain documents read them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "flat_xml_reader.h"
#include "tests/flat_xml_test_layouts.h"
#include "vobutil/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  const bool trim = (data[0] & 1) != 0;
  const bool nested = (data[0] & 2) != 0;
  static const ZemFlatXmlLayout trimmed(u"R", {u"a", u"b", u"c"}, true);
  static const ZemFlatXmlLayout kept(u"R", {u"a", u"b", u"c"}, false);
  using Node = ZemFlatXmlLayout::Node;
  constexpr size_t kGroup = ZemFlatXmlLayout::npos;
  static const std::vector<Node> nodes{{u"a", 0, 0}, {u"g", 0, kGroup}, {u"b", 1, 1},
                                       {u"c", 1, 2}, {u"g", 0, kGroup}, {u"b", 1, 3},
                                       {u"c", 1, 4}};
  static const ZemFlatXmlLayout nestedTrimmed(u"R", nodes, 5, true);
  static const ZemFlatXmlLayout nestedKept(u"R", nodes, 5, false);
  // The groups counted, then a last field counted alone.
  static const std::vector<Node> countedNodes{{u"a", 0, 0}, {u"g", 0, kGroup, 7}, {u"b", 1, 1},
                                              {u"c", 1, 2}, {u"g", 0, kGroup, 7}, {u"b", 1, 3},
                                              {u"c", 1, 4}, {u"d", 0, 5, 8}};
  static const ZemFlatXmlLayout countedTrimmed(u"R", countedNodes, 6, true);
  static const ZemFlatXmlLayout countedKept(u"R", countedNodes, 6, false);
  const ZemFlatXmlLayout& typed = flat_xml_test::typedLayout();
  const bool counted = (data[0] & 4) != 0;
  const ZemFlatXmlLayout& layout = (data[0] & 8) != 0 ? typed
                                   : nested ? (counted ? (trim ? countedTrimmed : countedKept)
                                                       : (trim ? nestedTrimmed : nestedKept))
                                            : (trim ? trimmed : kept);
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  ZemRecordPlan::Texts first;
  const bool read = zemReadFlatXml(layout, bytes, size - 1, nullptr, first);
  ZemRecordPlan::Texts second;
  if (zemReadFlatXml(layout, bytes, size - 1, nullptr, second) != read) abort();
  zemSetFlatXmlScan(false);
  ZemRecordPlan::Texts sax;
  const bool saxRead = zemReadFlatXml(layout, bytes, size - 1, nullptr, sax);
  zemSetFlatXmlScan(true);
  if (saxRead != read) abort();
  if (!read) return 0;
  if (first.spans.size() != layout.spans() || first.units != second.units ||
      first.spans != second.spans || first.units != sax.units || first.spans != sax.spans)
    abort();
  for (const auto& [from, length] : first.spans) {
    if (from == ZemRecordPlan::kAbsent && length == 0 && counted) continue;
    if (from > first.units.size() || length > first.units.size() - from) abort();
    if (trim && length > 0 &&
        (vobIsWhiteSpace(first.units[from]) || vobIsWhiteSpace(first.units[from + length - 1])))
      abort();
  }
  return 0;
}
