#include "pylx/variant_vector.h"

#include <cstring>

#include "com/bstr.h"
#include "com/safearray.h"
#include "pylo/pylx_themes.h"

namespace pylx {

VectorWriter::VectorWriter(size_t count) {
  array_ = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
  if (!array_) {
    status_ = E_OUTOFMEMORY;
    return;
  }
  void* data = nullptr;
  status_ = SafeArrayAccessData(array_, &data);
  if (FAILED(status_)) {
    SafeArrayDestroy(array_);
    array_ = nullptr;
    return;
  }
  elements_ = static_cast<VARIANT*>(data);
}

VectorWriter::~VectorWriter() {
  if (!array_) return;
  SafeArrayUnaccessData(array_);
  SafeArrayDestroy(array_);
}

HRESULT VectorWriter::finish(VARIANT& out) {
  if (FAILED(status_)) return status_;
  HRESULT hr = SafeArrayUnaccessData(array_);
  if (FAILED(hr)) return hr;
  out.vt = VT_ARRAY | VT_VARIANT;
  out.parray = array_;
  array_ = nullptr;
  return S_OK;
}

VectorReader::VectorReader(const VARIANT& v) {
  if (v.vt != (VT_ARRAY | VT_VARIANT) || !pylxArrayHolds(v.parray, VT_VARIANT, sizeof(VARIANT))) {
    status_ = E_UNEXPECTED;
    return;
  }
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(v.parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(v.parray, 1, &upper))) {
    status_ = E_UNEXPECTED;
    return;
  }
  void* data = nullptr;
  status_ = SafeArrayAccessData(v.parray, &data);
  if (FAILED(status_)) return;
  array_ = v.parray;
  elements_ = static_cast<const VARIANT*>(data);
  count_ = upper >= lower ? static_cast<size_t>(int64_t{upper} - lower + 1) : 0;
}

VectorReader::~VectorReader() {
  if (array_) SafeArrayUnaccessData(array_);
}

void putI4(VARIANT& element, int32_t value) {
  element.vt = VT_I4;
  element.lVal = value;
}

void putText(VARIANT& element, const char* text) {
  element.vt = VT_BSTR;
  element.bstrVal = com::makeBstrFromUtf8(text ? text : "");
}

HRESULT putBytes(VARIANT& element, const void* data, size_t length) {
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length));
  if (!bytes) return E_OUTOFMEMORY;
  if (length) {
    void* target = nullptr;
    HRESULT hr = SafeArrayAccessData(bytes, &target);
    if (FAILED(hr)) {
      SafeArrayDestroy(bytes);
      return hr;
    }
    std::memcpy(target, data, length);
    SafeArrayUnaccessData(bytes);
  }
  element.vt = VT_ARRAY | VT_UI1;
  element.parray = bytes;
  return S_OK;
}

bool takeI4(const VARIANT& element, int32_t& value) {
  if (element.vt != VT_I4) return false;
  value = element.lVal;
  return true;
}

}  // namespace pylx

bool pylxArrayHolds(SAFEARRAY* array, VARTYPE vt, size_t elementSize) {
  if (!array || SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != elementSize)
    return false;
  VARTYPE actual = VT_EMPTY;
  return FAILED(SafeArrayGetVartype(array, &actual)) || actual == vt;
}

bool pylxTextFromBstr(BSTR text, size_t maxBytes, std::string& out) {
  out.clear();
  if (!text) return true;
  if (!com::bstrToUtf8(text, &out)) return false;
  // The object API's texts end at their first NUL: a NUL before other
  // characters would cut the text short, NULs that only pad it are dropped.
  const size_t nul = out.find('\0');
  if (nul != std::string::npos) {
    if (out.find_first_not_of('\0', nul) != std::string::npos) {
      out.clear();
      return false;
    }
    out.resize(nul);
  }
  if (out.size() > maxBytes) {
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  return true;
}

namespace pylx {

bool takeText(const VARIANT& element, size_t maxBytes, std::string& text) {
  if (element.vt != VT_BSTR) return false;
  return pylxTextFromBstr(element.bstrVal, maxBytes, text);
}

bool takeBytes(const VARIANT& element, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (element.vt != (VT_ARRAY | VT_UI1) || !element.parray || SafeArrayGetDim(element.parray) != 1)
    return false;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(element.parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(element.parray, 1, &upper)))
    return false;
  if (upper < lower) return true;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(element.parray, &data))) return false;
  const auto* first = static_cast<const uint8_t*>(data);
  try {
    bytes.assign(first, first + (int64_t{upper} - lower + 1));
  } catch (...) {
    SafeArrayUnaccessData(element.parray);
    return false;
  }
  SafeArrayUnaccessData(element.parray);
  return true;
}

}  // namespace pylx
