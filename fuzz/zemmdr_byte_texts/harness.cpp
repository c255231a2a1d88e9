// A record read straight from its bytes (ZemRecordPlan::readByteTexts) on
// arbitrary bytes, against the read through units (readTexts) that the
// conversions took before. Byte 0 chooses the record (a fixed one of
// padded texts, integers of both byte orders, packed and zoned decimals
// and dates, or one of items as many as earlier fields count) and its code
// page; the rest is the record. Where the plan has a byte road, it must
// take the records the units road takes (but those of bytes the page
// gives no unit), and only those, each field's bytes
// reading, unit by unit through the code page, as that road's text, and
// leave out the same occurrences; where it has none, it takes no record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vobmf/raw_def.h"
#include "vobutil/error.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/record_plan.h"
#include "zemmdr_fuzz_defs.h"
#include "zemutil/data_buffer.h"

namespace {

using G = VobGroupDefScope;
using N = VobNumberDefScope;

// Pages of each kind: the native one, single-byte pages with an ASCII lower
// half (one with bytes of no character) and EBCDIC.
const char16_t* const kPages[] = {nullptr,    u"ISO-8859-1", u"windows-1252",
                                  u"IBM-850", u"ISO-8859-7", u"IBM-037"};

struct Fixtures : FuzzDefs {
  std::vector<ZemCachedFmtPtr> formats;

  void paged(VobGroupDefImpl& record, const char16_t* page) {
    if (page != nullptr) record.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(page)));
    try {
      formats.emplace_back(new ZemCachedFmt(*vobPtrCast<VobDataDef>(record.getPeer())));
    } catch (const VobError& error) {
      fprintf(stderr, "%s\n", error.getErrorMessage());
      abort();
    }
    if (!formats.back()->getPlan() || !formats.back()->getPlan()->readsTexts()) abort();
  }

  void addFixed(const char16_t* page) {
    auto& record = group(u":fuzz:Fixed", G::FIXED_WIDTH, G::ORDERED);
    auto& name = text(u":fuzz:name", VobRange(5));
    name.setPad(fuzzLiteral(u" "));
    item(record, name, u"name");
    // Long enough for the checks of sixteen bytes at a time.
    auto& note = text(u":fuzz:note", VobRange(20));
    note.setPad(fuzzLiteral(u"*"));
    note.setJustify(VobPrimitiveDefScope::RIGHT);
    item(record, note, u"note");
    auto& nbsp = text(u":fuzz:nbsp", VobRange(3));
    nbsp.setPad(fuzzLiteral(u"\u00A0"));
    item(record, nbsp, u"nbsp");
    auto& big = binary(u":fuzz:big", N::INT32);
    big.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(VobByteOrder::BIG_ENDIAN_ORDER)));
    item(record, big, u"big");
    auto& little = binary(u":fuzz:little", N::INT32);
    little.setByteOrder(
        VobTypeHolder<VobByteOrder>(VobByteOrder(VobByteOrder::LITTLE_ENDIAN_ORDER)));
    item(record, little, u"little");
    item(record, binary(u":fuzz:native", N::INT32), u"native");
    auto& packed = binary(u":fuzz:packed", N::PACKED_DECIMAL);
    packed.setNumberOfDigits(7);
    packed.setPointLocation(2);
    item(record, packed, u"packed");
    auto& trailing = zoned(u":fuzz:trailing", 5);
    trailing.setPointLocation(1);
    trailing.setSignPosition(2);
    item(record, trailing, u"trailing");
    auto& separate = zoned(u":fuzz:separate", 9);
    separate.setSignPosition(3);
    item(record, separate, u"separate");
    auto& plain = zoned(u":fuzz:plain", 3);
    plain.setSignPosition(0);
    item(record, plain, u"plain");
    item(record, date(u":fuzz:day", u"YYYY-MM-DD", VobRange(10)), u"day");
    auto& padded = date(u":fuzz:padded", u"YYYY-MM-DD", VobRange(12));
    padded.setPad(fuzzLiteral(u"_"));
    item(record, padded, u"padded");
    paged(record, page);
  }

  // n, then n texts, m, then m packed numbers inside a line each, a trailer.
  void addCounted(const char16_t* page) {
    auto& record = group(u":fuzz:Counted", G::FIXED_WIDTH, G::ORDERED);
    auto& n = binary(u":fuzz:n", N::INT32);
    n.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(VobByteOrder::BIG_ENDIAN_ORDER)));
    item(record, n, u"n");
    item(record, text(u":fuzz:word", VobRange(2)), u"word", VobRange(0, 3), u"n");
    item(record, zoned(u":fuzz:m", 1), u"m");
    auto& line = group(u":fuzz:Line", G::FIXED_WIDTH, G::ORDERED);
    auto& amount = binary(u":fuzz:amount", N::PACKED_DECIMAL);
    amount.setNumberOfDigits(3);
    item(line, amount, u"amount");
    item(line, text(u":fuzz:tag", VobRange(1)), u"tag");
    item(record, line, u"line", VobRange(1, 4), u"m");
    item(record, text(u":fuzz:end", VobRange(2)), u"end");
    paged(record, page);
  }

  Fixtures() {
    for (const char16_t* page : kPages) addFixed(page);
    for (const char16_t* page : kPages) addCounted(page);
  }
};

[[noreturn]] void fail(const char* what, size_t field) {
  fprintf(stderr, "%s (field %zu)\n", what, field);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixtures fixtures;
  if (size < 1 || size > 4096) return 0;
  const ZemRecordPlan& plan = *fixtures.formats[data[0] % fixtures.formats.size()]->getPlan();
  std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
  ZemDataBuffer input(record.data(), static_cast<uint32_t>(record.size()));
  ZemRecordPlan::Texts texts;
  const bool units = plan.readTexts(input, VobFastHeapRef(), texts);
  ZemRecordPlan::ByteTexts bytes;
  const bool read = plan.readByteTexts(input, bytes);
  const char16_t* byteUnits = plan.byteUnits();
  if (getenv("ZEM_FUZZ_TRACE"))
    fprintf(stderr, "byte road %d, units read %d, bytes read %d\n", byteUnits != nullptr, units,
            read);
  if (byteUnits == nullptr) {
    if (read) fail("read without a byte road", 0);
    return 0;
  }
  if (read && !units) fail("bytes read, units not", 0);
  // A byte the page has no unit for (a lead byte of a multi-byte page) is
  // left to the units road.
  const bool mapped = std::all_of(record.begin(), record.end(), [&](char byte) {
    return byte == 0 || byteUnits[static_cast<unsigned char>(byte)] != 0;
  });
  if (units && !read && mapped) fail("units read, bytes not", 0);
  if (!read) return 0;
  if (bytes.views.size() != texts.spans.size()) fail("field counts differ", 0);
  for (size_t i = 0; i < texts.spans.size(); ++i) {
    const auto [from, length] = texts.spans[i];
    const std::string_view view = bytes.views[i];
    if (ZemRecordPlan::absent(view) != (from == ZemRecordPlan::kAbsent)) fail("absent differs", i);
    if (from == ZemRecordPlan::kAbsent) continue;
    std::u16string shown;
    for (const char byte : view) shown += byteUnits[static_cast<unsigned char>(byte)];
    if (shown != std::u16string_view(texts.units).substr(from, length)) fail("texts differ", i);
  }
  return 0;
}
