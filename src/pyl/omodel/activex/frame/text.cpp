#include "frame/text.h"

#include "com/bstr.h"
#include "pylo/pylx_themes.h"

namespace pylx {

bool textOf(BSTR text, size_t maxBytes, std::string& out) {
  return pylxTextFromBstr(text, maxBytes, out);
}

HRESULT giveText(const char* text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = com::makeBstrFromUtf8(text ? text : "");
  return S_OK;
}

}  // namespace pylx
