// The library's own conversions between ZemStr and the XML core's texts.
// Every string the library hands out owns a copy of its text.
#pragma once

#include <string>

#include "vobutil/uni_string.h"
#include "zemphf/zem_str.h"

class ZemStrAccess {
 public:
  static VobUniString toUni(const ZemStr& text) { return text; }
  static ZemStr fromUni(const VobUniString& text) { return ZemStr(text); }
  static ZemStr fromUtf16(const std::u16string& text) { return ZemStr(text); }
  static std::string native(const ZemStr& text) { return text; }
};
