/*
 * Puts exceptions and plain C++ types over the HRESULTs and VARIANTs of COM scripting. Get, Put
 * and Call send each result through Check, which throws FormError, and the typed getters build on
 * Get. A failed call therefore throws, while a value of an unsuitable type quietly becomes 0,
 * false, an empty text or no bytes. Objects come back as scripts that may be empty, so callers
 * test valid() where an object can be absent.
 */
#include "script_calls.h"

#include <cstdio>

#include "com/bstr.h"
#include "com/safearray.h"
#include "com/variant.h"

namespace pylxsems {
namespace {

// Each element of a VARIANT array as a byte.
std::vector<uint8_t> variantBytes(SAFEARRAY* array) {
  LONG low = 0, high = -1;
  std::vector<uint8_t> bytes;
  if (SafeArrayGetLBound(array, 1, &low) != S_OK || SafeArrayGetUBound(array, 1, &high) != S_OK)
    return bytes;
  // Runs over the array's own bounds, which need not start at 0. An empty array has its upper
  // bound below the lower one and skips the loop. An element that cannot be read or converted ends
  // it, and the bytes gathered so far are returned.
  for (LONG at = low; at <= high; ++at) {
    com::Variant element;
    if (SafeArrayGetElement(array, &at, element.put()) != S_OK) break;
    // Converting to a 32-bit integer first lets signed elements through: -1 becomes 0xFF after the
    // cast.
    if (VariantChangeType(&element, &element, 0, VT_I4) != S_OK) break;
    bytes.push_back(static_cast<uint8_t>(element.lVal));
  }
  return bytes;
}

std::vector<uint8_t> rawBytes(SAFEARRAY* array) {
  LONG low = 0, high = -1;
  std::vector<uint8_t> bytes;
  void* data = nullptr;
  // The data is locked last, so none of these early returns leaves the array locked.
  if (SafeArrayGetLBound(array, 1, &low) != S_OK || SafeArrayGetUBound(array, 1, &high) != S_OK ||
      high < low || SafeArrayAccessData(array, &data) != S_OK)
    return bytes;
  const auto* first = static_cast<const uint8_t*>(data);
  // Both bounds are inclusive: 0 to 3 makes 4 bytes. This relies on one-byte elements, which
  // GetBytes has checked.
  bytes.assign(first, first + (high - low + 1));
  SafeArrayUnaccessData(array);
  return bytes;
}

}  // namespace

std::string Utf8(std::u16string_view text) {
  com::Bstr owned(text);
  std::string out;
  com::bstrToUtf8(owned.get(), &out);
  return out;
}

// Must directly follow the call on the same script, because the details are read from that
// script's last error. A description supplied there is preferred; otherwise the text is built from
// the name and code, such as "Item failed: 80020006".
void Check(com::ComScript& script, HRESULT hr, std::u16string_view member) {
  if (SUCCEEDED(hr)) return;
  const com::ScriptError& error = script.error();
  if (error.hasInfo && !error.description.empty()) throw FormError(Utf8(error.description));
  char code[16];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(hr));
  throw FormError(Utf8(member) + " failed: " + code);
}

com::Variant Get(com::ComScript& script, std::u16string_view name) {
  com::Variant value;
  Check(script, script.get(name, &value), name);
  return value;
}

int32_t GetInt(com::ComScript& script, std::u16string_view name) {
  com::Variant value = Get(script, name);
  if (VariantChangeType(&value, &value, 0, VT_I4) != S_OK) return 0;
  return value.lVal;
}

bool GetBool(com::ComScript& script, std::u16string_view name) {
  com::Variant value = Get(script, name);
  if (VariantChangeType(&value, &value, 0, VT_BOOL) != S_OK) return false;
  // Compared with VARIANT_FALSE because COM's true is -1, not 1.
  return value.boolVal != VARIANT_FALSE;
}

std::string GetText(com::ComScript& script, std::u16string_view name) {
  com::Variant value = Get(script, name);
  if (value.vt != VT_BSTR && VariantChangeType(&value, &value, 0, VT_BSTR) != S_OK) return "";
  std::string out;
  com::bstrToUtf8(value.bstrVal, &out);
  return out;
}

std::vector<uint8_t> GetBytes(com::ComScript& script, std::u16string_view name) {
  com::Variant value = Get(script, name);
  if (value.vt == (VT_ARRAY | VT_VARIANT)) return variantBytes(value.parray);
  if (value.vt == (VT_ARRAY | VT_UI1)) return rawBytes(value.parray);
  return {};
}

// A null pointer or any other type gives an empty script instead of an error.
com::ComScript ObjectOf(const com::Variant& value) {
  if (value.vt == VT_DISPATCH && value.pdispVal) return com::ComScript(value.pdispVal);
  if (value.vt == VT_UNKNOWN && value.punkVal) return com::ComScript(value.punkVal);
  return com::ComScript();
}

com::ComScript GetObject(com::ComScript& script, std::u16string_view name) {
  return ObjectOf(Get(script, name));
}

void Put(com::ComScript& script, std::u16string_view name, const com::Variant& value) {
  Check(script, script.put(name, value), name);
}

void Call(com::ComScript& script, std::u16string_view name,
          std::initializer_list<com::Variant> args, com::Variant* result) {
  Check(script, script.call(name, args, result), name);
}

com::ComScript Create(std::u16string_view progId) {
  // Starts as a failure, so a create that left it unset would not count as a success.
  HRESULT hr = E_FAIL;
  com::ComScript made = com::ComScript::create(progId, &hr);
  if (FAILED(hr) || !made.valid()) throw FormError("Cannot create " + Utf8(progId));
  return made;
}

}  // namespace pylxsems
