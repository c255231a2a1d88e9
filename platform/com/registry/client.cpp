// Creating objects through the store, and ProgIDs.
#include "com/client.h"

#include <cstdlib>
#include <cstring>

#include "com/bstr.h"
#include "com/registration_store.h"
#include "loaded_servers.h"

namespace {

using GetClassObjectEntry = HRESULT (*)(REFCLSID, REFIID, void**);
using RegisterEntry = HRESULT (*)();

// Copies each byte into one OLECHAR without decoding, so only ASCII text keeps its meaning. The
// block comes from CoTaskMemAlloc with room for the terminator; the caller frees it with
// CoTaskMemFree. Null means the allocation failed.
LPOLESTR taskString(std::string_view text) {
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!out) return nullptr;
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
  out[text.size()] = 0;
  return out;
}

// ProgIDs and GUID texts are ASCII; anything else is no ProgID we hold.
bool asciiOf(LPCOLESTR text, std::string* out) {
  out->clear();
  for (size_t i = 0; text[i]; ++i) {
    // The unit is tested before the cast to char, which would cut a larger one down to a different
    // character. The index bound lets 256 characters through and stops at the 257th, so an
    // overlong string is refused without being walked to its end.
    if (text[i] >= 0x80 || i > 255) return false;
    *out += static_cast<char>(text[i]);
  }
  return true;
}

}  // namespace

extern "C" {

HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize(void) {}

// malloc may answer null for zero bytes, which a caller would take for a lack of memory, so an
// empty request gets one byte.
void* CoTaskMemAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void CoTaskMemFree(void* block) { std::free(block); }

// The store is read afresh on each call, so a registration made by another process is seen at
// once. The class's server is then loaded into this process, whatever the context argument says,
// and asked for the factory itself.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // No C++ exception may leave a C entry point; whatever is thrown here is reported as
  // E_OUTOFMEMORY.
  try {
    com::store::Store store;
    HRESULT hr = com::store::readStore(&store);
    if (FAILED(hr)) return hr;
    const com::store::ClassEntry* entry = store.findClass(clsid);
    if (!entry) return REGDB_E_CLASSNOTREG;
    void* symbol;
    hr = com::detail::serverEntry(entry->server, "DllGetClassObject", &symbol, nullptr);
    if (FAILED(hr)) return hr;
    hr = reinterpret_cast<GetClassObjectEntry>(symbol)(clsid, iid, out);
    // A failing server may have left something in out; the caller sees null with every failure
    // code returned from here.
    if (FAILED(hr)) *out = nullptr;
    return hr;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, out);
  // The factory is needed for this one call only, so its reference is given back whether or not
  // the object was made.
  factory->Release();
  if (FAILED(hr)) *out = nullptr;
  return hr;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* out) {
  if (!text || !out) return E_INVALIDARG;
  std::string ascii;
  if (!asciiOf(text, &ascii) || !com::parseGuid(ascii, out)) return CO_E_CLASSSTRING;
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* out) {
  if (!progId || !out) return E_INVALIDARG;
  // A leading brace marks a CLSID in text form, which is parsed directly without reading the
  // store.
  if (progId[0] == u'{') return CLSIDFromString(progId, out);
  std::string ascii;
  if (!asciiOf(progId, &ascii)) return CO_E_CLASSSTRING;
  try {
    com::store::Store store;
    const HRESULT hr = com::store::readStore(&store);
    if (FAILED(hr)) return hr;
    const com::store::ProgIdEntry* entry = store.findProgId(ascii);
    if (!entry) return CO_E_CLASSSTRING;
    *out = entry->clsid;
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  try {
    com::store::Store store;
    const HRESULT hr = com::store::readStore(&store);
    if (FAILED(hr)) return hr;
    const com::store::ClassEntry* entry = store.findClass(clsid);
    // A class registered without a ProgID gives the same code as an unknown class.
    if (!entry || entry->progId.empty()) return REGDB_E_CLASSNOTREG;
    *out = taskString(entry->progId);
    return *out ? S_OK : E_OUTOFMEMORY;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* out) {
  if (!out) return E_INVALIDARG;
  *out = taskString(com::guidText(clsid));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // extern "C"

namespace com {

HRESULT registerServerByName(std::string_view bareName, bool unregister, std::string* error) {
  void* symbol;
  const HRESULT hr = detail::serverEntry(
      bareName, unregister ? "DllUnregisterServer" : "DllRegisterServer", &symbol, error);
  if (FAILED(hr)) return hr;
  const HRESULT registered = reinterpret_cast<RegisterEntry>(symbol)();
  // Only the two store codes are put into words, by looking at the store's path from here. With
  // other failures of the entry point, such as SELFREG_E_CLASS, error stays as the caller passed
  // it.
  if ((registered == REGDB_E_WRITEREGDB || registered == REGDB_E_READREGDB) && error)
    *error = store::storeProblem(registered);
  return registered;
}

}  // namespace com
