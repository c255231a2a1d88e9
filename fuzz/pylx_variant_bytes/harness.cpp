// Byte data a script hands the COM server: VARIANTs built from the bytes
// (texts with any UTF-16 units, vectors and matrices of every element type,
// references, other types) through getBinDataFromVariant and the
// data-length rules of the buffer setters; the fuzzer's bytes themselves
// through the server's two byte arrays and its text form, which read back
// as they went out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "frame/data_length.h"
#include "frame/variant_data.h"
#include "fuzz_bytes.h"
#include "velaxlib.h"

namespace {

constexpr ULONG kMaxElements = 64;
constexpr VARTYPE kElementTypes[] = {VT_UI1, VT_I1, VT_I2, VT_UI2,     VT_I4,      VT_UI4,
                                     VT_R4,  VT_R8, VT_CY, VT_DECIMAL, VT_VARIANT, VT_BSTR};

com::Variant scalarOf(FuzzBytes& bytes) {
  com::Variant v;
  switch (bytes.take() % 6) {
    case 0:
      v.vt = VT_I4;
      v.lVal = static_cast<int32_t>(bytes.take32());
      break;
    case 1:
      v.vt = VT_UI1;
      v.bVal = bytes.take();
      break;
    case 2:
      v.vt = VT_R8;
      v.dblVal = static_cast<double>(static_cast<int32_t>(bytes.take32())) / 7.0;
      break;
    case 3:
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocString(u"12");
      break;
    case 4:
      v.vt = VT_NULL;
      break;
    default:
      break;
  }
  return v;
}

// One element of type vt written at p.
void fillElement(FuzzBytes& bytes, VARTYPE vt, uint8_t* p, size_t size) {
  if (vt == VT_VARIANT) {
    com::Variant element = scalarOf(bytes);
    // The array owns what it holds: the element is handed over.
    std::memcpy(p, &element, sizeof(VARIANT));
    VariantInit(&element);
    return;
  }
  if (vt == VT_BSTR) {
    BSTR text = SysAllocString(u"7");
    std::memcpy(p, &text, sizeof text);
    return;
  }
  for (size_t i = 0; i < size; ++i) p[i] = bytes.take();
  if (vt == VT_DECIMAL) {
    // The scale and sign bytes of a DECIMAL are read as they are.
    auto* decimal = reinterpret_cast<DECIMAL*>(p);
    decimal->wReserved = 0;
  }
}

SAFEARRAY* arrayOf(FuzzBytes& bytes, VARTYPE vt) {
  const bool matrix = bytes.take() % 8 == 0;
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = bytes.take() % kMaxElements;
  bounds[0].lLbound = static_cast<int8_t>(bytes.take()) % 4;
  bounds[1].cElements = 1 + bytes.take() % 3;
  bounds[1].lLbound = 0;
  SAFEARRAY* array = SafeArrayCreate(vt, matrix ? 2 : 1, bounds);
  if (!array) return nullptr;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return array;
  const ULONG count = bounds[0].cElements * (matrix ? bounds[1].cElements : 1);
  const size_t size = SafeArrayGetElemsize(array);
  for (ULONG i = 0; i < count; ++i)
    fillElement(bytes, vt, static_cast<uint8_t*>(data) + i * size, size);
  SafeArrayUnaccessData(array);
  return array;
}

com::Variant textOf(FuzzBytes& bytes) {
  char16_t units[32];
  const unsigned length = bytes.take() % 32;
  for (unsigned i = 0; i < length; ++i) {
    const uint8_t high = bytes.take();
    units[i] =
        static_cast<char16_t>((high >= 0xF0 ? 0xD8 | (high & 7) : high % 0x80) << 8 | bytes.take());
  }
  com::Variant v;
  v.vt = VT_BSTR;
  v.bstrVal = bytes.take() % 16 == 0 ? nullptr : SysAllocStringLen(units, length);
  return v;
}

// The value a script passes, and what it may point at.
struct Given {
  com::Variant value;
  com::Variant target;
  SAFEARRAY* referenced = nullptr;
  ~Given() {
    if (referenced) SafeArrayDestroy(referenced);
  }
};

void valueOf(FuzzBytes& bytes, Given& given) {
  switch (bytes.take() % 5) {
    case 0:
      given.value = textOf(bytes);
      break;
    case 1: {
      const VARTYPE vt = kElementTypes[bytes.take() % std::size(kElementTypes)];
      given.value.vt = static_cast<VARTYPE>(VT_ARRAY | vt);
      given.value.parray = arrayOf(bytes, vt);
      if (!given.value.parray) given.value.vt = VT_EMPTY;
      break;
    }
    case 2: {
      // A reference to a value of its own.
      given.target = bytes.take() % 2 ? textOf(bytes) : scalarOf(bytes);
      given.value.vt = VT_BYREF | VT_VARIANT;
      given.value.pvarVal = bytes.take() % 8 == 0 ? nullptr : &given.target;
      break;
    }
    case 3: {
      const VARTYPE vt = kElementTypes[bytes.take() % std::size(kElementTypes)];
      given.referenced = arrayOf(bytes, vt);
      given.value.vt = static_cast<VARTYPE>(VT_ARRAY | VT_BYREF | vt);
      given.value.pparray = &given.referenced;
      break;
    }
    default:
      given.value = scalarOf(bytes);
      break;
  }
}

std::vector<uint8_t> readBack(const VARIANT& value) {
  std::vector<uint8_t> bytes;
  if (FAILED(pylx::bytesFromVariant(value, bytes))) std::abort();
  return bytes;
}

// The fuzzer's bytes out through the byte arrays and the text form.
void roundTrips(const uint8_t* data, size_t size) {
  com::Variant out;
  if (SUCCEEDED(setBinDataToVariant(data, static_cast<unsigned long>(size), &out)) &&
      readBack(out) != std::vector<uint8_t>(data, data + size))
    std::abort();
  com::Variant vector;
  if (SUCCEEDED(pylx::bytesToByteVector(data, static_cast<unsigned long>(size), &vector)) &&
      readBack(vector) != std::vector<uint8_t>(data, data + size))
    std::abort();
  // Bytes that are no UTF-8 may change once on the way to a text; what
  // came back from a text goes there unchanged.
  BSTR first = nullptr;
  if (FAILED(makeBstrFromBinData(reinterpret_cast<const char*>(data),
                                 static_cast<unsigned long>(size), &first)))
    return;
  com::Variant text;
  text.vt = VT_BSTR;
  text.bstrVal = first;
  std::vector<uint8_t> once;
  if (FAILED(pylx::bytesFromVariant(text, once)) || once.empty()) return;
  BSTR second = nullptr;
  if (FAILED(makeBstrFromBinData(reinterpret_cast<const char*>(once.data()),
                                 static_cast<unsigned long>(once.size()), &second)))
    std::abort();
  const bool same = SysStringLen(first) == SysStringLen(second) &&
                    std::memcmp(first, second, SysStringLen(first) * sizeof(char16_t)) == 0;
  SysFreeString(second);
  if (!same) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes bytes(data, size);
  Given given;
  valueOf(bytes, given);
  void* copy = nullptr;
  unsigned long length = 0;
  const HRESULT got = getBinDataFromVariant(given.value, &copy, &length);
  if (SUCCEEDED(got) && (copy == nullptr) != (length == 0)) std::abort();
  delete[] static_cast<uint8_t*>(copy);
  // The setters' length rules over the same value: what is stored never
  // exceeds what the value holds, and a length of n stores n bytes.
  const int32_t wanted = static_cast<int32_t>(bytes.take32() % 80) - 2;
  const HRESULT set = pylx::setBytesWithLength(
      given.value, wanted, CLSID_VelaClientRequest, IID_IVelaClientRequest,
      [&](const void* stored, int count) {
        if (count < 0 || (count > 0 && !stored)) std::abort();
        if (wanted > 0 && count != wanted) std::abort();
        if (wanted == -1 && SUCCEEDED(got) && static_cast<unsigned long>(count) != length)
          std::abort();
        return true;
      });
  if (wanted < -1 && SUCCEEDED(set)) std::abort();
  roundTrips(data, size);
  return 0;
}
