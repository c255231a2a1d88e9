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
  // of a blank unless told otherwise; implicit decimals have two places.
  VobNumberDefImpl& make(N::TextPresentation kind, const char16_t* pattern = nullptr,
                         VobRange width = VobRange(0, VobRange::kUnbounded), bool pad = true) {
    kept.emplace_back(new VobNumberDefImpl);
    auto& def = static_cast<VobNumberDefImpl&>(*kept.back());
    def.setTextPresentation(kind);
    def.setWidth(width);
    if (pattern) def.setTextPattern(pattern);
    if (pad) def.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u" ")));
    if (kind == N::DECIMAL_IMPLICIT) def.setPointLocation(2);
    return def;
  }
  static const VobNumberDef& handle(VobNumberDefImpl& impl) {
    return *vobPtrCast<VobNumberDef>(impl.getPeer());
  }
};

inline std::string narrow(const std::u16string& text) { return VobUniString(text).toString(); }

// What a converter run gave, or the refusal's message after "error: ".
template <typename Run>
std::string converted(const VobNumberDef& def, Run run) {
  VobRc rc;
  const ZemNumberConverter converter(rc, def, false);
  std::u16string out;
  if (rc.isOk()) run(converter, rc, out);
  return rc.isOk() ? narrow(out) : "error: " + std::string(rc.getMsg() ? rc.getMsg() : "");
}

// The written text of canonical number text.
inline std::string written(const VobNumberDef& def, const char16_t* number) {
  return converted(def, [&](const ZemNumberConverter& converter, VobRc& rc, std::u16string& out) {
    converter.format(rc, number, out);
  });
}

// The canonical text read from a text.
inline std::string read(const VobNumberDef& def, const char16_t* text) {
  return converted(def, [&](const ZemNumberConverter& converter, VobRc& rc, std::u16string& out) {
    converter.parseText(rc, text, out);
  });
}

// The check's message, "" when the definition passes.
inline std::string checked(const VobNumberDef& def) {
  VobRc rc;
  const ZemNumberConverter converter(rc, def, true);
  return rc.isOk() ? "" : std::string(rc.getMsg() ? rc.getMsg() : "");
}

}  // namespace zempatt_test
