#include "values/code_page_name.h"

#include <string>

#include "frame/text.h"

namespace zemxhf {

bool setCodePageName(ZemEncoding& encoding, BSTR name) {
  const std::string native = nativeOf(name);
  if (native.size() > ZemEncoding::kCodePageLength) return false;
  if (native.find('\0') != std::string::npos) return false;
  encoding.setCodePage(native.c_str());
  return true;
}

}  // namespace zemxhf
