// The state-vector loaders and the byte reader of the helper-function COM
// server on arbitrary VARIANT arrays built from the bytes: a load succeeds
// exactly when the array has the layout of the value's class, and a refused
// one leaves the value as it was; a code page name with a NUL inside or
// longer than an encoding holds is refused too; the byte reader keeps bytes
// only on success, one per element of a one-dimensional array.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "com/bstr.h"
#include "frame/variant_bytes.h"
#include "fuzz_bytes.h"
#include "values/option_codecs.h"
#include "values/state_codecs.h"

namespace {

using namespace zemxhf;

// Marks an array whose lower bound is not 0: never a state layout.
constexpr VARTYPE kOffsetMark = 0xFFFF;

constexpr VARTYPE kElementTypes[] = {VT_EMPTY, VT_INT, VT_UINT, VT_I4,   VT_BSTR,
                                     VT_BOOL,  VT_R8,  VT_I8,   VT_NULL, VT_UI4};

// An array of VARIANTs (or, by a flag, of VT_I4, or of two dimensions).
com::Variant arrayOf(FuzzBytes& bytes, std::vector<VARTYPE>* types) {
  const uint8_t flags = bytes.take();
  const LONG lower = static_cast<int8_t>(bytes.take()) % 3;
  const ULONG count = bytes.take() % 16;
  com::Variant result;
  if (flags & 1) {
    result.vt = VT_ARRAY | VT_I4;
    result.parray = SafeArrayCreateVector(VT_I4, lower, count);
    return result;
  }
  if (flags & 2) {
    SAFEARRAYBOUND bounds[2] = {{count, lower}, {2, 0}};
    result.vt = VT_ARRAY | VT_VARIANT;
    result.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    return result;
  }
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, lower, count);
  if (!array) return result;
  for (ULONG i = 0; i < count; ++i) {
    com::Variant element;
    element.vt = kElementTypes[bytes.take() % std::size(kElementTypes)];
    if (element.vt == VT_BSTR) {
      // Long enough to pass a code page name's field; ASCII or NUL.
      char16_t text[72] = {};
      const unsigned length = bytes.take() % 72;
      for (unsigned j = 0; j < length; ++j) {
        const uint8_t unit = bytes.take() % 0x61;
        text[j] = unit == 0x60 ? u'\0' : static_cast<char16_t>(0x20 + unit);
      }
      element.bstrVal = SysAllocStringLen(text, length);
    } else if (element.vt != VT_EMPTY && element.vt != VT_NULL) {
      element.llVal = static_cast<int32_t>(bytes.take32());
    }
    types->push_back(element.vt);
    const LONG index = lower + static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &element);
  }
  result.vt = VT_ARRAY | VT_VARIANT;
  result.parray = array;
  if (lower != 0) types->push_back(kOffsetMark);
  return result;
}

bool sameLayout(const std::vector<VARTYPE>& types, std::span<const VARTYPE> layout) {
  return types.size() == layout.size() && std::equal(types.begin(), types.end(), layout.begin());
}

// Where a codec's layout carries a code page name; none for the rest.
constexpr size_t kNoName = SIZE_MAX;

// Whether the text of a state vector's element fits a code page name (the
// texts built here are ASCII, a byte a unit).
bool fitsName(const com::Variant& answer, size_t at) {
  if (at == kNoName) return true;
  const auto* elements = static_cast<const VARIANT*>(answer.parray->pvData);
  const std::u16string_view text = com::bstrView(elements[at].bstrVal);
  return text.size() <= ZemEncoding::kCodePageLength && text.find(u'\0') == text.npos;
}

template <class Codec, class Same>
void check(const com::Variant& answer, const std::vector<VARTYPE>& types, bool isVector,
           const typename Codec::Value& start, Same&& same, size_t nameAt = kNoName) {
  typename Codec::Value value(start);
  const HRESULT hr = loadFromAnswer<Codec>(answer, value);
  const bool expected = isVector && sameLayout(types, Codec::kTypes) && fitsName(answer, nameAt);
  if ((hr == S_OK) != expected) std::abort();
  if (hr != S_OK && !same(value, start)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes bytes(data, size);
  std::vector<VARTYPE> types;
  const com::Variant answer = arrayOf(bytes, &types);
  const bool isVector =
      answer.vt == (VT_ARRAY | VT_VARIANT) && answer.parray && SafeArrayGetDim(answer.parray) == 1;
  const ZemDateEx date(2004, 5, 15, 10, 20, 30, 250);
  check<DateState>(answer, types, isVector, date, [](const ZemDateEx& a, const ZemDateEx& b) {
    return a.getStatus() == b.getStatus() && a.getYear() == b.getYear() &&
           a.getMicroseconds() == b.getMicroseconds();
  });
  const ZemTimeZone zone(ZemTimeZone::POS, 2, 30);
  check<TimeZoneState>(answer, types, isVector, zone,
                       [](const ZemTimeZone& a, const ZemTimeZone& b) {
                         return a.getType() == b.getType() && a.getHours() == b.getHours() &&
                                a.getMinutes() == b.getMinutes();
                       });
  const ZemEncoding encoding("native", ZemEncoding::BYTEORDER_LE);
  check<EncodingState>(
      answer, types, isVector, encoding,
      [](const ZemEncoding& a, const ZemEncoding& b) {
        return a.getByteOrder() == b.getByteOrder() &&
               std::strcmp(a.getCodePage(), b.getCodePage()) == 0;
      },
      1);
  check<QNameState>(answer, types, isVector, ZemQName(), [](const ZemQName& a, const ZemQName& b) {
    return a.getName() == b.getName().getUtf16() && a.getNsUri() == b.getNsUri().getUtf16();
  });
  check<DurationState>(answer, types, isVector, ZemDuration(),
                       [](const ZemDuration& a, const ZemDuration& b) {
                         return a.isNegative() == b.isNegative() && a.getDays() == b.getDays();
                       });
  const auto sameBits = [](const auto& a, const auto& b) {
    return a.getOptions() == b.getOptions();
  };
  check<CreateOptState>(answer, types, isVector, ZemMsgCreateOptions(2), sameBits, 3);
  check<WriteOptState>(answer, types, isVector, ZemMsgWriteOptions(2), sameBits, 2);
  check<ConvertOptState>(answer, types, isVector, ZemMsgConvertOptions(2), sameBits);
  ZemxVariantByteIn in(answer);
  const HRESULT hr = in.extractData();
  if (FAILED(hr) && !in.data().empty()) std::abort();
  const size_t elements = types.size() - (!types.empty() && types.back() == kOffsetMark);
  if (SUCCEEDED(hr) && isVector && in.data().size() != elements) std::abort();
  return 0;
}
