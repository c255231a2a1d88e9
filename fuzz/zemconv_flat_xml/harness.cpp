// The flat road's XML reader on arbitrary bytes, with a layout of three
// fields: a document is refused or read; a read gives one span inside the
// texts per field, trimmed when asked, and a second read of the same bytes
// by the thread's kept reader gives the same answer and texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flat_xml_reader.h"
#include "vobutil/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  const bool trim = (data[0] & 1) != 0;
  static const ZemFlatXmlLayout trimmed(u"R", {u"a", u"b", u"c"}, true);
  static const ZemFlatXmlLayout kept(u"R", {u"a", u"b", u"c"}, false);
  const ZemFlatXmlLayout& layout = trim ? trimmed : kept;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  ZemRecordPlan::Texts first;
  const bool read = zemReadFlatXml(layout, bytes, size - 1, nullptr, first);
  ZemRecordPlan::Texts second;
  if (zemReadFlatXml(layout, bytes, size - 1, nullptr, second) != read) abort();
  if (!read) return 0;
  if (first.spans.size() != 3 || first.units != second.units || first.spans != second.spans)
    abort();
  for (const auto& [from, length] : first.spans) {
    if (from > first.units.size() || length > first.units.size() - from) abort();
    if (trim && length > 0 &&
        (vobIsWhiteSpace(first.units[from]) || vobIsWhiteSpace(first.units[from + length - 1])))
      abort();
  }
  return 0;
}
