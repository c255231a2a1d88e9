// A user's own COM client, built against the installed suite with the flags
// pkg-config gives for com alone: it creates the helper-function server's
// qualified name through the registration store, sends texts across
// (empty, non-ASCII, an embedded NUL) and asks for an interface nobody
// serves.
#include <cstdio>
#include <string>

#include "com/com_script.h"
#include "com/ptr.h"

int main() {
  HRESULT hr = S_OK;
  com::ComScript name = com::ComScript::create(u"Zem.ZemQName", &hr);
  if (!name.valid()) {
    std::printf("Zem.ZemQName not created: %08x\n", static_cast<unsigned>(hr));
    return 1;
  }
  const std::u16string texts[] = {u"", u"\u00e9\u20ac\U0001F600", std::u16string(u"a\0b", 3)};
  for (const std::u16string& text : texts) {
    com::Variant back;
    if (name.put(u"LocalPart", com::Variant::ofText(text)) != S_OK ||
        name.get(u"LocalPart", &back) != S_OK || back.vt != VT_BSTR ||
        std::u16string(back.bstrVal, SysStringLen(back.bstrVal)) != text) {
      std::printf("a text of %zu units did not come back\n", text.size());
      return 1;
    }
  }
  const GUID unknown{0x0badc0de, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* out = &name;
  hr = name.object()->QueryInterface(unknown, &out);
  if (hr != E_NOINTERFACE || out != nullptr) {
    std::printf("an unknown interface answered %08x\n", static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("com client done\n");
  return 0;
}
