// The texts of the object API as the engine's strings and back.
#pragma once
#include "vobutil/uni_string.h"
#include "zemphf/zem_str.h"

inline VobUniString zemExText(const ZemStr& text) {
  return VobUniString(text.getUtf16(), text.getUtf16Len());
}

// An owning copy, so the result outlives the engine's text.
inline ZemStr zemExStr(const VobUniString& text) {
  return ZemStr(text.data(), text.length()).copy();
}
