// Text across the COM boundary: BSTRs are UTF-16; the process's ANSI code
// page, and the native code page of the object API, are UTF-8.
#pragma once

#include <string>

#include "com/server.h"
#include "zemphf/zem_str.h"

namespace zemxhf {

// A new BSTR of the text's UTF-16 form (empty, not null, for an empty text).
BSTR newBstr(const ZemStr& text);
// A new BSTR of a code-page (UTF-8) text; null stands for empty.
BSTR newBstrFromAnsi(const char* text);
// A ZemStr over a BSTR's text (null is empty); valid while the BSTR is.
ZemStr zemStrOf(BSTR text);
// The BSTR's text in the native code page.
std::string nativeOf(BSTR text);

// A getter's text result: E_POINTER for a null out, E_OUTOFMEMORY when the
// BSTR cannot be made.
HRESULT giveText(const ZemStr& text, BSTR* out);
HRESULT giveAnsiText(const char* text, BSTR* out);

}  // namespace zemxhf
