// Packed and zoned decimal fields from arbitrary bytes. Byte 0 chooses the
// digits, byte 1 packed or zoned, the sign position, blank when zero and
// the record code page (ASCII or EBCDIC), byte 2 the point location; the
// rest is the record. A field that reads is written back, and what was
// written must read again to the same number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vobmf/def_domains.h"
#include "vobmf/number_def.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"

namespace {

using N = VobNumberDefScope;

ZemDcRef<ZemDcRawField> parseOnce(const ZemCachedFmtPtr& format, const std::string& message,
                                  const ZemEncoding& encoding) {
  ZemDataBuffer input(const_cast<char*>(message.data()), static_cast<uint32_t>(message.size()));
  return ZemFormatHandling::parse(format, input, encoding, nullptr, 0, VobFastHeapRef(), nullptr);
}

std::string numberOf(const ZemDcRef<ZemDcRawField>& tree) {
  auto* field = static_cast<ZemDcRawPrimitive*>(tree->cast(ZEMDC_RAWPRIMITIVE));
  VobRc rc;
  return field ? field->getString(rc).toString() : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const VobCountRef<VobObjectImpl> held(new VobNumberDefImpl);
  auto& impl = static_cast<VobNumberDefImpl&>(*held);
  impl.setId(VobDataDefDomain::getInstance().parseId(u":fuzz:Decimal"));
  if (data[1] & 1)
    impl.setBinaryPresentation(VobTypeHolder<N::BinaryPresentation>(N::PACKED_DECIMAL));
  else
    impl.setTextPresentation(N::ZONED_DECIMAL);
  impl.setSignPosition((data[1] >> 1) % 5);
  impl.setNumberOfDigits(data[0] % 34);
  impl.setPointLocation(static_cast<int8_t>(data[2]) % 40);
  impl.setBlankWhenZero((data[1] & 0x10) != 0);
  const ZemEncoding encoding((data[1] & 0x20) ? "IBM-037" : "US-ASCII");
  const std::string message(reinterpret_cast<const char*>(data) + 3, size - 3);
  ZemCachedFmtPtr format;
  ZemDcRef<ZemDcRawField> tree;
  try {
    // The definition is checked first: a descriptor that cannot be is refused.
    format = ZemCachedFmtPtr(new ZemCachedFmt(*vobPtrCast<VobDataDef>(impl.getPeer())));
    tree = parseOnce(format, message, encoding);
  } catch (const VobError&) {
    return 0;
  }
  ZemDataBuffer written;
  try {
    ZemFormatHandling::format(tree, written, encoding, 0);
  } catch (const VobError&) {
    return 0;
  }
  const std::string again(written.getBuffer() ? written.getBuffer() : "", written.getDataLen());
  try {
    const ZemDcRef<ZemDcRawField> reread = parseOnce(format, again, encoding);
    if (numberOf(reread) != numberOf(tree)) {
      if (getenv("ZEM_FUZZ_TRACE"))
        fprintf(stderr, "%s != %s\n", numberOf(reread).c_str(), numberOf(tree).c_str());
      abort();
    }
  } catch (const VobError& error) {
    if (getenv("ZEM_FUZZ_TRACE")) fprintf(stderr, "%s\n", error.getErrorMessage());
    abort();
  }
  return 0;
}
