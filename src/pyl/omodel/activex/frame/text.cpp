/*
 * Converts text between BSTR and UTF-8 through shared helpers, and finds the BSTR inside a VARIANT
 * without copying it.
 */
#include "frame/text.h"

#include "com/bstr.h"
#include "pylo/pylx_themes.h"

namespace pylx {

bool textOf(BSTR text, size_t maxBytes, std::string& out) {
  return pylxTextFromBstr(text, maxBytes, out);
}

// *text stays owned by the VARIANT, so the caller must not free it.
bool heldText(const VARIANT& value, BSTR* text) {
  const VARIANT& held =
      value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
  if (held.vt == VT_BSTR) {
    *text = held.bstrVal;
    return true;
  }
  if (held.vt == (VT_BSTR | VT_BYREF)) {
    *text = held.pbstrVal ? *held.pbstrVal : nullptr;
    return true;
  }
  return false;
}

HRESULT giveText(const char* text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = com::makeBstrFromUtf8(text ? text : "");
  return S_OK;
}

}  // namespace pylx
