#include "names.h"

#include "com/dispatch.h"

namespace com::detail {

namespace {

char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Name look-ups take at most this many names at once.
constexpr UINT kMaxNames = 64;

}  // namespace

bool sameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace com::detail

namespace com {

HRESULT tableGetIDsOfNames(const InterfaceInfo& info, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0 || count > detail::kMaxNames) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (!names[0]) return DISP_E_UNKNOWNNAME;
  const std::u16string_view name = names[0];
  // Every member of that name: a property's get and put share the DISPID;
  // parameter names are looked up in the first member that has them all.
  const MemberInfo* first = nullptr;
  for (const InterfaceInfo* i = &info; i && !first; i = i->base)
    for (uint16_t m = 0; m < i->memberCount; ++m)
      if (detail::sameName(i->members[m].name, name)) {
        first = &i->members[m];
        break;
      }
  if (!first) return DISP_E_UNKNOWNNAME;
  ids[0] = first->id;
  bool allKnown = true;
  for (UINT n = 1; n < count; ++n) {
    if (!names[n]) {
      allKnown = false;
      continue;
    }
    for (uint16_t p = 0; p < first->paramCount; ++p)
      if (detail::sameName(first->params[p].name, names[n])) ids[n] = p;
    allKnown = allKnown && ids[n] != DISPID_UNKNOWN;
  }
  return allKnown ? S_OK : DISP_E_UNKNOWNNAME;
}

}  // namespace com
