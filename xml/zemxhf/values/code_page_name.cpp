/*
 * Turns the client's BSTR into native text for the encoding's whole-or-nothing setter.
 */
#include "values/code_page_name.h"

#include <string>

#include "frame/text.h"

namespace zemxhf {

bool setCodePageName(ZemEncoding& encoding, BSTR name) {
  return encoding.setCodePageWhole(nativeOf(name));
}

}  // namespace zemxhf
