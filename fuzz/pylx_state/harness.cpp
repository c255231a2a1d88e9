// The DISPID 99 state readers and the theme loaders of the messaging object
// API on arbitrary VARIANTs built from the bytes (nested vectors of mixed
// elements, any lower bound): a refused state leaves the object exactly as
// it was, and an accepted one writes back to a state that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "fuzz_bytes.h"
#include "pylo/pylx_state.h"
#include "pylo/pylx_themes.h"

namespace {

constexpr int kMaxDepth = 4;

com::Variant valueOf(FuzzBytes& bytes, int depth);

com::Variant vectorOf(FuzzBytes& bytes, int depth) {
  const LONG lower = static_cast<int8_t>(bytes.take()) % 3;
  const ULONG count = bytes.take() % 12;
  com::Variant result;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, lower, count);
  if (!array) return result;
  for (ULONG i = 0; i < count; ++i) {
    com::Variant element = valueOf(bytes, depth + 1);
    const LONG index = lower + static_cast<LONG>(i);
    SafeArrayPutElement(array, &index, &element);
  }
  result.vt = VT_ARRAY | VT_VARIANT;
  result.parray = array;
  return result;
}

com::Variant valueOf(FuzzBytes& bytes, int depth) {
  com::Variant v;
  switch (bytes.take() % 13) {
    case 0:
      break;
    case 1:
      v.vt = VT_NULL;
      break;
    case 2:
      v.vt = VT_UI4;
      v.ulVal = bytes.take32() % 4;  // small words hit the versions
      break;
    case 3:
      v.vt = VT_INT;
      v.intVal = static_cast<int32_t>(bytes.take32() % 5) - 1;
      break;
    case 4:
      v.vt = VT_BOOL;
      v.boolVal = static_cast<VARIANT_BOOL>(bytes.take() % 3 - 1);
      break;
    case 5: {
      char16_t text[16] = {};
      const unsigned length = bytes.take() % 16;
      for (unsigned j = 0; j < length; ++j)
        text[j] = static_cast<char16_t>(bytes.take() | 0xD800 * (bytes.take() == 1));
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocStringLen(text, length);
      break;
    }
    case 6:
      v.vt = VT_I4;
      v.lVal = static_cast<int32_t>(bytes.take32());
      break;
    case 7:
      v.vt = VT_UI8;
      v.ullVal = uint64_t{bytes.take32()} << 32 | bytes.take32();
      break;
    case 8: {
      const ULONG count = bytes.take() % 40;
      v.vt = VT_ARRAY | VT_UI1;
      v.parray = SafeArrayCreateVector(VT_UI1, static_cast<int8_t>(bytes.take()) % 2, count);
      break;
    }
    case 9:
      // A VARIANT whose type claims other elements than its array has.
      v.vt = VT_ARRAY | VT_VARIANT;
      v.parray = SafeArrayCreateVector(VT_UI1, 0, bytes.take() % 12);
      break;
    case 10:
      v.vt = VT_ARRAY | VT_UI1;
      v.parray = SafeArrayCreateVector(VT_VARIANT, 0, bytes.take() % 12);
      break;
    default:
      if (depth < kMaxDepth) return vectorOf(bytes, depth);
      v.vt = VT_UI4;
      v.ulVal = 0;
  }
  return v;
}

// The state an object writes now, to compare before and after a refused read.
bool sameVariant(const VARIANT& a, const VARIANT& b);

bool sameArray(SAFEARRAY* a, SAFEARRAY* b, VARTYPE vt) {
  if (!a || !b) return a == b;
  LONG la = 0, ua = -1, lb = 0, ub = -1;
  SafeArrayGetLBound(a, 1, &la);
  SafeArrayGetUBound(a, 1, &ua);
  SafeArrayGetLBound(b, 1, &lb);
  SafeArrayGetUBound(b, 1, &ub);
  if (ua - la != ub - lb) return false;
  for (LONG i = 0; i <= ua - la; ++i) {
    LONG ia = la + i, ib = lb + i;
    if (vt == VT_UI1) {
      uint8_t x = 0, y = 0;
      SafeArrayGetElement(a, &ia, &x);
      SafeArrayGetElement(b, &ib, &y);
      if (x != y) return false;
    } else {
      com::Variant x, y;
      SafeArrayGetElement(a, &ia, x.put());
      SafeArrayGetElement(b, &ib, y.put());
      if (!sameVariant(x, y)) return false;
    }
  }
  return true;
}

bool sameVariant(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  if (a.vt == VT_BSTR) return com::compareBstr(a.bstrVal, b.bstrVal) == 0;
  if (a.vt & VT_ARRAY) return sameArray(a.parray, b.parray, a.vt & VT_TYPEMASK);
  return a.ullVal == b.ullVal || a.vt == VT_EMPTY || a.vt == VT_NULL;
}

void check(bool condition) {
  if (!condition) std::abort();
}

template <class Object>
void readState(Object& object, const VARIANT& state) {
  com::Variant before, after;
  check(SUCCEEDED(pylxWriteState(object, 0, before)));
  const long hr = pylxReadState(object, state);
  check(SUCCEEDED(pylxWriteState(object, 0, after)));
  if (FAILED(hr)) {
    check(sameVariant(before, after));
  } else {
    check(SUCCEEDED(pylxReadState(object, after)));
  }
}

template <class Object>
void loadTheme(Object& object, VARIANT& state) {
  com::Variant before, after;
  check(SUCCEEDED(object.save(before)));
  const long hr = object.load(state);
  check(SUCCEEDED(object.save(after)));
  if (FAILED(hr)) {
    check(sameVariant(before, after));
  } else {
    Object again;
    check(SUCCEEDED(again.load(after)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes bytes(data, size);
  com::Variant state = valueOf(bytes, 0);
  {
    VelaTimestamp o(5, 6);
    readState(o, state);
  }
  {
    PylxSubject o;
    readState(o, state);
  }
  {
    VelaSyncpointDef o(Vela::SyncLocal);
    readState(o, state);
  }
  {
    VelaSecurityDef o;
    o.setBuffer(1, "ab", 2);
    readState(o, state);
  }
  {
    VelaDirectoryAccess o("user", "secret");
    readState(o, state);
  }
  {
    VelaILSData o;
    readState(o, state);
  }
  {
    VelaLogInformation o;
    readState(o, state);
  }
  {
    VelaStoreOptions o;
    readState(o, state);
  }
  {
    VelaRetrieveOptions o;
    readState(o, state);
  }
  {
    VelaGetOptions o;
    readState(o, state);
  }
  {
    VelaExceptionOptions o;
    readState(o, state);
  }
  {
    VelaReportOptions o;
    readState(o, state);
  }
  {
    VelaClientRequest o("SERVICE", "data", 4);
    readState(o, state);
  }
  {
    VelaBeResponse o;
    readState(o, state);
  }
  {
    PylxPublication o;
    readState<VelaPublication>(o, state);
  }
  {
    PylxSubscription o;
    readState<VelaSubscription>(o, state);
  }
  {
    VelaStorable o("stored", 6);
    readState(o, state);
  }
  {
    PylxBeRequest o;
    readState<VelaBeRequest>(o, state);
  }
  {
    PylxClientResponse o;
    readState<VelaClientResponse>(o, state);
  }
  {
    VelaExceptionMessage o("user", 4);
    readState(o, state);
  }
  {
    VelaDirectoryItem o("cn=a", "top");
    readState(o, state);
  }
  PylxRoute route;
  route.setTargetQueue("Q");
  loadTheme(route, state);
  PylxTrailer trailer;
  loadTheme(trailer, state);
  PylxWorkflowService service;
  loadTheme(service, state);
  PylxWorkflow workflow;
  loadTheme(workflow, state);
  PylxRouteList routes;
  loadTheme(routes, state);
  PylxTrailerList trailers;
  loadTheme(trailers, state);
  PylxEteInfo ete;
  loadTheme(ete, state);
  PylxThemeInfo info;
  loadTheme(info, state);
  return 0;
}
