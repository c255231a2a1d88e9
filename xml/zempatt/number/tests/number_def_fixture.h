// Number definitions made in memory for the pattern tests; the builder
// keeps them alive.
#pragma once
#include <string>
#include <vector>

#include "vobmf/number_def.h"
#include "zempatt/number_converter.h"

namespace zempatt_test {

using N = VobNumberDefScope;

struct NumberDefs {
  std::vector<VobCountRef<VobObjectImpl>> kept;

  // A text number of the presentation and pattern (none when null); a pad
  // of a blank unless told otherwise.
  VobNumberDefImpl& make(N::TextPresentation kind, const char16_t* pattern = nullptr,
                         VobRange width = VobRange(0, VobRange::kUnbounded), bool pad = true) {
    kept.emplace_back(new VobNumberDefImpl);
    auto& def = static_cast<VobNumberDefImpl&>(*kept.back());
    def.setTextPresentation(kind);
    def.setWidth(width);
    if (pattern) def.setTextPattern(pattern);
    if (pad) def.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u" ")));
    return def;
  }
  static const VobNumberDef& handle(VobNumberDefImpl& impl) {
    return *vobPtrCast<VobNumberDef>(impl.getPeer());
  }
};

inline std::string narrow(const std::u16string& text) { return VobUniString(text).toString(); }

// The written text, or the refusal's message after "error: ".
inline std::string written(const VobNumberDef& def, const char16_t* number) {
  VobRc rc;
  const ZemNumberConverter converter(rc, def, false);
  std::u16string out;
  if (rc.isOk()) converter.format(rc, number, out);
  return rc.isOk() ? narrow(out) : "error: " + std::string(rc.getMsg() ? rc.getMsg() : "");
}

// The canonical text read, or the refusal's message after "error: ".
inline std::string read(const VobNumberDef& def, const char16_t* text) {
  VobRc rc;
  const ZemNumberConverter converter(rc, def, false);
  std::u16string out;
  if (rc.isOk()) converter.parseText(rc, text, out);
  return rc.isOk() ? narrow(out) : "error: " + std::string(rc.getMsg() ? rc.getMsg() : "");
}

// The check's message, "" when the definition passes.
inline std::string checked(const VobNumberDef& def) {
  VobRc rc;
  const ZemNumberConverter converter(rc, def, true);
  return rc.isOk() ? "" : std::string(rc.getMsg() ? rc.getMsg() : "");
}

}  // namespace zempatt_test
