// Texts of an xs:double element asked for as 64-bit integers, as the way
// back to an 8-byte binary field asks for them: an integer read is the
// exact value the text writes, so the double the text names is the double
// nearest to that integer, and the signed and unsigned reads agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "xmltypes/tests/double_doc.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

namespace {

// A text longer than any number a field takes is refused as a whole.
constexpr size_t kMaxText = 4096;

// The element's value read as the type, if it reads.
ZemDcObjectRef read(DoubleDoc& doc, ZemDcTypeId type) {
  VobNullRc rc;
  return doc.getRoot()->getObjectOfType(rc, type, 0, VobFastHeapRef());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxText) return 0;
  // Only the characters of numbers: markup would make no document.
  std::string xml = "<n>";
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '<' || c == '&' || c == '\0' || static_cast<unsigned char>(c) >= 0x80) return 0;
    xml += c;
  }
  xml += "</n>";
  ZemDcRef<DoubleDoc> doc;
  try {
    VobRc rc;
    doc = ZemDcRef<DoubleDoc>(new DoubleDoc(rc, xml));
    if (rc.isError() || !doc->getRoot()) return 0;
  } catch (const VobError& error) {
    if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) abort();
    return 0;  // not a document: a character XML has no place for
  }
  ZemDcObjectRef asDouble = read(*doc, ZEMDC_DOUBLE);
  ZemDcObjectRef asSigned = read(*doc, ZEMDC_INT64);
  ZemDcObjectRef asUnsigned = read(*doc, ZEMDC_UINT64);
  if ((asSigned || asUnsigned) && !asDouble) abort();  // an integer read of no double text
  const double nearest =
      asDouble ? static_cast<ZemDcDouble*>(asDouble->cast(ZEMDC_DOUBLE))->get() : 0;
  if (asSigned) {
    const int64_t v = static_cast<ZemDcInt64*>(asSigned->cast(ZEMDC_INT64))->get();
    if (static_cast<double>(v) != nearest) abort();
    if (asUnsigned && (v < 0 || static_cast<ZemDcUInt64*>(asUnsigned->cast(ZEMDC_UINT64))->get() !=
                                    static_cast<uint64_t>(v)))
      abort();
    if (!asUnsigned && v >= 0) abort();
  }
  if (asUnsigned) {
    const uint64_t v = static_cast<ZemDcUInt64*>(asUnsigned->cast(ZEMDC_UINT64))->get();
    if (static_cast<double>(v) != nearest) abort();
  }
  return 0;
}
